#include "view/curve_layout.h"

#include <algorithm>

namespace sheet {

CurveLayout PlanCurveLayout(int width, int height) {
  CurveLayout l;
  l.width = width;
  l.height = height;
  l.unit = std::min(width / 1200.0, height / 900.0);
  const double margin = 16 * l.unit;
  l.title_size = 22 * l.unit;
  l.text_size = 14 * l.unit;
  l.title = {margin, margin + l.title_size};
  l.title_right = width - margin;
  l.tick = 6 * l.unit;
  l.marker = 4 * l.unit;
  // Left of the box the y ticks' labels, right of it the legend, below it
  // the x ticks' labels and the x heading; above it the y heading.
  const double left = margin + 90 * l.unit;
  const double top = l.title.y + 48 * l.unit;
  const double legend_width = 280 * l.unit;
  const double bottom = height - margin - 60 * l.unit;
  l.plot = {left, top, std::max(1.0, width - margin - legend_width - left),
            std::max(1.0, bottom - top)};
  l.y_heading = {margin, top - 16 * l.unit};
  l.y_labels_right = left - l.tick - 4 * l.unit;
  l.x_labels_baseline = l.plot.y + l.plot.height + l.tick + 4 * l.unit + l.text_size;
  l.x_heading_baseline = l.x_labels_baseline + 12 * l.unit + l.text_size;
  l.legend_x = l.plot.x + l.plot.width + 24 * l.unit;
  l.legend_right = width - margin / 2;
  return l;
}

CurveLegendPlan PlanCurveLegend(const CurveLayout& l, std::size_t entries) {
  CurveLegendPlan plan;
  const double row = 1.8 * l.text_size;
  const double bottom = l.plot.y + l.plot.height;
  const double line = 36 * l.unit;
  for (std::size_t k = 0; k < entries; ++k) {
    const double middle = l.plot.y + l.text_size + k * row;
    // The last row that fits is kept for the count of those left out.
    if (k + 1 < entries && middle + 2 * row > bottom) {
      plan.left_out = entries - k;
      plan.left_out_label = {l.legend_x, middle + 0.36 * l.text_size};
      return plan;
    }
    plan.rows.push_back({{l.legend_x, middle},
                         {l.legend_x + line, middle},
                         {l.legend_x + line + 10 * l.unit, middle + 0.36 * l.text_size}});
  }
  return plan;
}

}  // namespace sheet
