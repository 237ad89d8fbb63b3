#include "mesh/element_geometry.h"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

// Below this, relative to the element's size, an area or a turn is none.
constexpr double kRelativeTolerance = 1e-12;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

ElementCheck CheckElementShape(const PlanePoint* points, int count) {
  // Twice the signed area: the cross product of the diagonals for a
  // quadrilateral (the shoelace sum), of two edges for a triangle.
  const PlanePoint& a = points[0];
  double twice_area = 0.0;
  if (count == 3) {
    twice_area = Cross(points[1].x - a.x, points[1].y - a.y, points[2].x - a.x, points[2].y - a.y);
  } else {
    twice_area = Cross(points[2].x - a.x, points[2].y - a.y, points[3].x - points[1].x,
                       points[3].y - points[1].y);
  }
  double longest_squared = 0.0;
  for (int i = 0; i < count; ++i) {
    const PlanePoint& p = points[i];
    const PlanePoint& q = points[(i + 1) % count];
    longest_squared =
        std::max(longest_squared, (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
  }
  ElementCheck check;
  if (!std::isfinite(twice_area) || !std::isfinite(longest_squared)) {
    check.shape = ElementShape::beyond_range;
    return check;
  }
  if (!(std::fabs(twice_area) > kRelativeTolerance * longest_squared)) {
    check.shape = ElementShape::degenerate;
    return check;
  }
  const double sign = twice_area > 0 ? 1.0 : -1.0;
  if (count == 4) {
    // Convex: every corner turns the way the whole element goes round, by
    // more than the tolerance (the sine of the turn).
    for (int i = 0; i < 4; ++i) {
      const PlanePoint& p = points[(i + 3) % 4];
      const PlanePoint& q = points[i];
      const PlanePoint& r = points[(i + 1) % 4];
      const double ax = q.x - p.x, ay = q.y - p.y;
      const double bx = r.x - q.x, by = r.y - q.y;
      const double turn = sign * Cross(ax, ay, bx, by);
      const double lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
      if (!(turn > kRelativeTolerance * lengths)) {
        check.shape = ElementShape::not_convex;
        return check;
      }
    }
  }
  check.shape = sign > 0 ? ElementShape::counter_clockwise : ElementShape::clockwise;
  check.area = std::fabs(twice_area) / 2;
  return check;
}

}  // namespace sheet
