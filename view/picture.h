// The picture of the model, drawn on a canvas (view/canvas.h: cairo, or GDI+
// on Windows): a title line, the plot of the
// mesh with its aspect ratio kept, a length scale bar below it, and beside it
// a colour bar or a legend (their places from view/picture_layout.h).
// - Regions: every element filled by its region, coloured by the region's
//   kind and shaded so that touching regions of one kind differ; a legend of
//   region number, name, kind and material.
// - Flux: every element filled by its |B| on viridis (an element without a
//   result in grey) with 20 flux lines, the level lines of the node value.
// - Potential: the node value interpolated over the elements on viridis,
//   with the same 20 level lines, its contour lines.
// The region boundaries are drawn dark over a light line, to be seen on any
// colour, and so are the marks on the model: B's arrows (--arrows), each
// magnet's direction at its centroid, and the regions' labels (--labels) on
// a light box. A window on the model shows only what lies in it.
//
// The drawing reads no input itself: the run (view/picture_run.cpp) reads the
// model into the plot's pixels first, and hands over the second pass over
// Model.msh that traces the level lines as they are drawn. Besides the plot's
// pixels and regions (8 bytes per pixel of the plot) a PNG is drawn on an
// image of the picture's size (4 bytes per pixel).
//
// PNG is drawn as pixels. SVG and PDF (cairo only) pages have the picture's
// size at 96 pixels to the inch (1200x900 pixels make 900x675 pt); their
// lines are vector paths, their texts text (cairo embeds the glyphs it uses),
// and the colour fill of the elements an image of the plot's size, so that
// the file does not grow with the mesh.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/output_file.h"
#include "view/contours.h"
#include "view/picture_layout.h"
#include "view/picture_marks.h"
#include "view/plot_fill.h"
#include "view/region_kinds.h"
#include "view/view_options.h"

namespace sheet {

// Draws a piece of a flux line, in pixels of the plot.
using FluxSegmentDraw = std::function<void(const Point2& a, const Point2& b)>;

// What the picture shows, gathered from the inputs.
struct PictureContent {
  PictureContent(const PictureLayout& layout, PlotFill& plot, const RegionTable& regions)
      : layout(layout), plot(plot), regions(regions) {}

  const PictureLayout& layout;
  PlotFill& plot;  // the elements filled, with their regions
  const RegionTable& regions;
  std::string title;
  std::string subject;  // what is shown, at the title line's right end
  bool results = false;
  // The plot is a window on the model: its edges are no boundaries.
  bool clipped = false;
  ScaleBarPlan scale_bar;
  // With results: the colour bar's heading ("|B| (T)") and range, whether it
  // shows the grey of a missing result, and the level lines' name in its
  // key; the level lines, traced into the drawing they are given (none when
  // empty).
  std::string bar_heading;
  ValueRange bar_range;
  bool without_result = false;
  std::string lines_key;
  std::function<void(const FluxSegmentDraw&)> flux_lines;
  // Without results: the legend, in order; its lines name the rows of
  // `regions`.
  std::vector<LegendEntry> legend;
  // The marks on the model, in pixels of the plot: B's arrows, each
  // magnet's direction, the regions' labels (a text centred on a point).
  std::vector<PictureArrow> field_arrows;
  std::vector<PictureArrow> magnet_arrows;
  struct Label {
    Point2 at;
    std::string text;
  };
  std::vector<Label> labels;
};

// Draws the picture and writes it, in the format of `options`, to `out`.
// Returns a short description for the summary ("1200x900 PNG").
std::string DrawPicture(const ViewOptions& options, const PictureContent& content, OutputFile& out);

}  // namespace sheet
