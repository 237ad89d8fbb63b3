// Where the parts of the curves' plot go (view/curve_picture.h), in pixels
// from the picture's top left: the title line, the plot box with its axes,
// the y axis's heading above its top left corner, the tick labels left of
// and below the box, the x axis's heading below them, and the legend right
// of the box. Lengths grow with the picture, as the model's picture's do
// (view/picture_layout.h): one unit is a pixel at 1200x900.
#pragma once

#include <cstddef>
#include <vector>

#include "view/picture_layout.h"
#include "view/plot_axes.h"

namespace sheet {

struct CurveLayout {
  int width = 1, height = 1;
  double unit = 1.0;
  double title_size = 0.0, text_size = 0.0;
  Point2 title;                 // the title's baseline start
  double title_right = 0.0;     // where the title must end
  Box plot;                     // the axes' box
  Point2 y_heading;             // baseline start, above the box's top left
  double y_labels_right = 0.0;  // the y ticks' labels end here
  double x_labels_baseline = 0.0;
  double x_heading_baseline = 0.0;  // centred under the box
  double tick = 0.0;                // a tick's length, outwards from the box
  double marker = 0.0;              // a marker's half width
  double legend_x = 0.0, legend_right = 0.0;
};

CurveLayout PlanCurveLayout(int width, int height);

// A value pair's place in the box.
inline Point2 PlotPlace(const CurveLayout& l, const PlotAxis& x, const PlotAxis& y, double vx,
                        double vy) {
  return {l.plot.x + x.Fraction(vx) * l.plot.width,
          l.plot.y + (1 - y.Fraction(vy)) * l.plot.height};
}

struct CurveLegendRow {
  Point2 line_from, line_to;  // a stroke of the curve, its marker in the middle
  Point2 label;
};

struct CurveLegendPlan {
  std::vector<CurveLegendRow> rows;  // the first entries, one row each
  std::size_t left_out = 0;          // the entries that do not fit above the box's bottom
  Point2 left_out_label;
};

CurveLegendPlan PlanCurveLegend(const CurveLayout& l, std::size_t entries);

}  // namespace sheet
