/*
 * Turns field vectors into on-screen arrows and lays a square grid over the plot whose cell
 * centres are where B's arrows are sampled.
 */
#include "view/picture_marks.h"

#include <algorithm>

namespace sheet {

PictureArrow ArrowThrough(Point2 at, double vx, double vy, double length) {
  const double norm = std::hypot(vx, vy);
  if (!(norm > 0) || !std::isfinite(norm) || !(length > 0)) return {at, at};
  // Pixels run downwards.
  const double dx = vx / norm * length / 2, dy = -vy / norm * length / 2;
  return {{at.x - dx, at.y - dy}, {at.x + dx, at.y + dy}};
}

ArrowGrid PlanArrowGrid(int plot_width, int plot_height, int columns) {
  ArrowGrid grid;
  grid.columns = std::max(columns, 1);
  // Spacing is the plot width split into columns. Example: 998 px with 20 columns gives 49.9 px
  // and 16 rows in 800 px.
  grid.spacing = static_cast<double>(plot_width) / grid.columns;
  grid.rows = std::max(1, static_cast<int>(plot_height / grid.spacing));
  return grid;
}

}  // namespace sheet
