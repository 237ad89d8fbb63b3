#include "fem/shape_check.h"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

// Below this, relative to the element's size, an area or a turn is none.
constexpr double kRelativeTolerance = 1e-12;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

ShapeCheck CheckShape(const ElementCorners& corners) {
  const int count = corners.count;
  const double* x = corners.x;
  const double* y = corners.y;
  // Twice the signed area (the shoelace sum, as a fan of triangles from the
  // first corner) and the first moments, about the first corner to keep the
  // digits.
  double twice_area = 0, moment_x = 0, moment_y = 0;
  for (int k = 1; k + 1 < count; ++k) {
    const double ax = x[k] - x[0], ay = y[k] - y[0];
    const double bx = x[k + 1] - x[0], by = y[k + 1] - y[0];
    const double twice = Cross(ax, ay, bx, by);
    twice_area += twice;
    moment_x += twice * (ax + bx) / 3;
    moment_y += twice * (ay + by) / 3;
  }
  double longest_squared = 0;
  for (int k = 0; k < count; ++k) {
    const int next = (k + 1) % count;
    const double ex = x[next] - x[k], ey = y[next] - y[k];
    longest_squared = std::max(longest_squared, ex * ex + ey * ey);
  }
  ShapeCheck check;
  if (!std::isfinite(twice_area) || !std::isfinite(longest_squared)) {
    check.fault = ShapeFault::beyond_range;
    return check;
  }
  if (!(std::fabs(twice_area) > kRelativeTolerance * longest_squared)) {
    check.fault = ShapeFault::no_area;
    return check;
  }
  const double sign = twice_area > 0 ? 1.0 : -1.0;
  if (count == 4) {
    // Convex: every corner turns the way the whole element goes round, by
    // more than the tolerance (the sine of the turn).
    for (int k = 0; k < 4; ++k) {
      const int before = (k + 3) % 4, after = (k + 1) % 4;
      const double ax = x[k] - x[before], ay = y[k] - y[before];
      const double bx = x[after] - x[k], by = y[after] - y[k];
      const double lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
      if (!(sign * Cross(ax, ay, bx, by) > kRelativeTolerance * lengths)) {
        check.fault = ShapeFault::not_convex;
        return check;
      }
    }
  }
  check.counter_clockwise = sign > 0;
  check.area = std::fabs(twice_area) / 2;
  check.centroid_x = x[0] + moment_x / twice_area;
  check.centroid_y = y[0] + moment_y / twice_area;
  return check;
}

}  // namespace sheet
