// The curves' plot of a sweep's results (sheetview --curves), drawn on a
// canvas (view/canvas.h) as the model's picture is: a title line; a box with
// round ticks along both axes (view/plot_axes.h), their labels and light
// grid lines, the y axis's heading above it and the x axis's below; each
// curve a line through its points in the table's order with a marker at
// each point, in a colour and a marker shape of its own; the legend, one
// row per curve, right of the box. A point without a value breaks its curve.
#pragma once

#include <string>
#include <vector>

#include "common/output_file.h"
#include "view/view_options.h"

namespace sheet {

struct CurveSeries {
  std::string label;
  std::vector<double> x, y;  // one pair per point; NaN where it has no value
};

struct CurvePlotContent {
  std::string title;
  std::string x_heading, y_heading;  // with their units: "angle (deg)"
  std::vector<CurveSeries> series;
};

// Draws the plot and writes it, in the format of `options`, to `out`.
// Returns a short description for the summary ("1200x900 PNG").
std::string DrawCurves(const ViewOptions& options, const CurvePlotContent& content,
                       OutputFile& out);

}  // namespace sheet
