// What the picture marks on the model, in pixels of the plot: the arrows of B
// on a regular grid, a magnet's direction, and where a region's label goes.
// Arithmetic only: the run finds the values, the drawing draws the marks.
#pragma once

#include <cmath>
#include <cstddef>

#include "view/contours.h"

namespace sheet {

// From `from` to `to`, its head at `to`.
struct PictureArrow {
  Point2 from, to;
};

// The arrow of the vector (vx, vy), given with y upwards, as a line of
// `length` pixels centred on `at`; none (from == to) for a vector of no
// length or one that is not finite.
PictureArrow ArrowThrough(Point2 at, double vx, double vy, double length);

// Points at the centres of square cells, `columns` of them across the plot
// and as many rows as fit in its height (at least one).
struct ArrowGrid {
  double spacing = 1.0;
  int columns = 0, rows = 0;

  std::size_t size() const {
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  }
  Point2 At(std::size_t k) const {
    return {(static_cast<double>(k % static_cast<std::size_t>(columns)) + 0.5) * spacing,
            (static_cast<double>(k / static_cast<std::size_t>(columns)) + 0.5) * spacing};
  }
  // Calls take(k) for each grid point k inside the triangle or quadrilateral
  // (corners in pixels; its edges count as inside; a quadrilateral as the
  // triangles (1, 2, 3) and (1, 3, 4)).
  template <typename Take>
  void ForPointsIn(const Point2* p, int corners, Take&& take) const;
};

ArrowGrid PlanArrowGrid(int plot_width, int plot_height, int columns);

// Whether q lies in the triangle a, b, c (either way round), its edges in.
inline bool InTriangle(Point2 q, Point2 a, Point2 b, Point2 c) {
  const double d1 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
  const double d2 = (c.x - b.x) * (q.y - b.y) - (c.y - b.y) * (q.x - b.x);
  const double d3 = (a.x - c.x) * (q.y - c.y) - (a.y - c.y) * (q.x - c.x);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

template <typename Take>
void ArrowGrid::ForPointsIn(const Point2* p, int corners, Take&& take) const {
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int k = 1; k < corners; ++k) {
    x0 = std::fmin(x0, p[k].x);
    x1 = std::fmax(x1, p[k].x);
    y0 = std::fmin(y0, p[k].y);
    y1 = std::fmax(y1, p[k].y);
  }
  if (!std::isfinite(x0 + x1 + y0 + y1)) return;
  // The columns and rows whose centres may lie in the box.
  const double i0 = std::fmax(0.0, std::ceil(x0 / spacing - 0.5));
  const double i1 = std::fmin(columns - 1.0, std::floor(x1 / spacing - 0.5));
  const double j0 = std::fmax(0.0, std::ceil(y0 / spacing - 0.5));
  const double j1 = std::fmin(rows - 1.0, std::floor(y1 / spacing - 0.5));
  for (double j = j0; j <= j1; ++j) {
    for (double i = i0; i <= i1; ++i) {
      const std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) +
                            static_cast<std::size_t>(i);
      const Point2 q = At(k);
      if (InTriangle(q, p[0], p[1], p[2]) || (corners == 4 && InTriangle(q, p[0], p[2], p[3]))) {
        take(k);
      }
    }
  }
}

}  // namespace sheet
