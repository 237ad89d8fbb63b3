// Where the parts of sheetview's picture go, in pixels from its top left: the
// title line, the plot area with the model fitted into it, below the plot
// the room of the length scale bar, and beside the plot a panel with the
// colour bar or the legend of the regions. Arithmetic only, without cairo: the drawing
// (view/picture.cpp) takes every place from here. Lengths grow with the picture: one unit is a
// pixel at 1200x900, the smaller of the two ratios.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "view/contours.h"

namespace sheet {

// The lowest and highest of the finite values taken; empty before the first.
struct ValueRange {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();

  void Take(double value);
  bool empty() const { return low > high; }
};

struct Box {
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
};

struct PictureLayout {
  int width = 1, height = 1;  // the picture
  double unit = 1.0;
  double margin = 0.0;
  double title_size = 0.0;
  double text_size = 0.0;
  Point2 title;                // where the title's baseline starts
  double subject_right = 0.0;  // where the line that names what is shown ends
  int plot_x = 0, plot_y = 0, plot_width = 1, plot_height = 1;
  double panel_x = 0.0;      // the colour bar's or legend's left edge
  double panel_right = 0.0;  // where the panel's texts must end
};

// `legend`: the panel holds the legend of the regions, which needs more room
// than the colour bar. The plot is never less than a pixel wide and high.
PictureLayout PlanLayout(int width, int height, bool legend);

// Model coordinates to pixels of the plot area, y upwards.
struct ModelTransform {
  double scale = 1.0, x_min = 0.0, y_max = 0.0, left = 0.0, top = 0.0;
  Point2 operator()(Point2 p) const {
    return {left + (p.x - x_min) * scale, top + (y_max - p.y) * scale};
  }
};

// The model's box, centred in a plot of width x height pixels with its aspect
// ratio kept and 2 pixels' room on the closer sides. A model of zero extent
// in one direction is fitted by the other; of zero extent in both (or without
// nodes) it keeps the scale 1.
ModelTransform FitModel(const ValueRange& x, const ValueRange& y, int width, int height);

// A window on the model (x and y not empty, of width and height above zero),
// fitted into the plot with its aspect ratio kept: the plot shrinks to the
// window's box, centred where the plot was, and the transform maps the
// window onto it.
ModelTransform FitWindow(const ValueRange& x, const ValueRange& y, PictureLayout& layout);

// ---- the length scale bar ---------------------------------------------------

// A round length near `target` (above zero and finite): 1, 2 or 5 times a
// power of ten, the nearest by ratio. `label` writes it without a needless
// exponent: "0.05", "20", "5000", "1e+07".
struct RoundLength {
  double length = 1.0;
  std::string label;
};
RoundLength RoundLengthNear(double target);

struct ScaleBarPlan {
  RoundLength length;  // in the mesh's unit
  Point2 from, to;     // the bar, in pixels of the picture
  double tick = 0.0;   // its end marks reach this far above and below
  Point2 label;        // the label's baseline start: "20 mm"
};

// A bar of a round length near a fifth of the drawn width (`left` to
// `right`, in pixels of the picture, of the model or window as drawn),
// starting at its left end, just below `bottom` (the drawn model's lowest
// pixel), in the room below the plot.
ScaleBarPlan PlanScaleBar(const PictureLayout& layout, double scale, double left, double right,
                          double bottom);

// ---- the colour bar ---------------------------------------------------------

// Where a value stands on the colour bar, 0 at its low end and 1 at its high
// end (beyond them outside the range); in the middle for a range of no width.
double BarFraction(const ValueRange& range, double value);

// A tick's number: three significant digits, the shorter of fixed and
// exponent notation.
std::string TickLabel(double value);

struct ColourBarTick {
  double value = 0.0;
  double y = 0.0;  // the mark runs at this height from the bar's right edge
  Point2 label;    // its number's baseline start
};

struct ColourBarPlan {
  Point2 heading;  // "|B| (T)"
  Box bar;         // its top is the high end
  double tick_end = 0.0;
  std::vector<ColourBarTick> ticks;  // low to high: five, one for a range of
                                     // no width, none for an empty range
  Point2 empty_note;                 // in place of the ticks: "no results"
  bool no_result_key = false;        // the grey of an element without a result
  Box no_result_swatch;
  Point2 no_result_label;
  Point2 flux_key_from, flux_key_to;  // a flux line's stroke
  Point2 flux_key_label;
};

ColourBarPlan PlanColourBar(const PictureLayout& layout, const ValueRange& magnitudes,
                            bool element_without_result);

// The bar is drawn as this many strips of one colour each, from the top.
inline constexpr int kColourBarStrips = 256;

struct ColourBarStrip {
  Box box;                // a little taller than its share, so that no seam shows
  double fraction = 0.0;  // of its colour, as BarFraction gives it
};

ColourBarStrip StripOf(const ColourBarPlan& plan, int k);

// ---- the legend -------------------------------------------------------------

struct LegendRow {
  Box swatch;
  Point2 label;
};

struct LegendPlan {
  std::vector<LegendRow> rows;  // the first entries, one row each
  // The entries left out, counted on one more line, when not all fit below
  // the plot's top.
  std::size_t left_out = 0;
  Point2 left_out_label;
};

LegendPlan PlanLegend(const PictureLayout& layout, std::size_t entries);

}  // namespace sheet
