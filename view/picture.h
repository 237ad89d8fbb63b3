// The picture of the model, drawn with cairo: a title line, the plot of the
// mesh with its aspect ratio kept, and beside it a colour bar or a legend
// (their places from view/picture_layout.h).
// - Without results: every element filled by its region, coloured by the
//   region's kind and shaded so that touching regions of one kind differ;
//   region boundaries drawn; a legend of region number, kind and material.
// - With results: every element filled by its B magnitude on viridis (an
//   element without a result in grey); 20 flux lines, the level lines of the
//   node value; thin dark region boundaries; a colour bar with its scale.
//
// The drawing reads no input itself: the run (view/view_run.cpp) reads the
// model into the plot's pixels first, and hands over the second pass over
// Model.msh that traces the flux lines as they are drawn. Besides the plot's
// pixels and regions (8 bytes per pixel of the plot) a PNG is drawn on an
// image of the picture's size (4 bytes per pixel).
//
// PNG is drawn as pixels. In SVG and PDF the lines and texts are drawn as
// vector paths, and the colour fill of the elements as an image of the
// plot's size, so that the file does not grow with the mesh.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/output_file.h"
#include "view/contours.h"
#include "view/picture_layout.h"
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
  bool results = false;
  // With results: the colour bar's range and whether it shows the grey of an
  // element without a result; the flux lines, traced into the drawing they
  // are given (none when empty).
  ValueRange magnitudes;
  bool element_without_result = false;
  std::function<void(const FluxSegmentDraw&)> flux_lines;
  // Without results: the legend, in order; its lines name the rows of
  // `regions`.
  std::vector<LegendEntry> legend;
};

// Draws the picture and writes it, in the format of `options`, to `out`.
// Returns a short description for the summary ("1200x900 PNG").
std::string DrawPicture(const ViewOptions& options, const PictureContent& content, OutputFile& out);

}  // namespace sheet
