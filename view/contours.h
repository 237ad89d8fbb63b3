// Flux lines: level lines of the node value, traced element by element with
// marching triangles. The value varies linearly over a triangle, so a level
// line crosses it in one straight segment between the two edges whose ends
// lie on either side of the level; a quadrilateral is traced as the two
// triangles (1, 2, 3) and (1, 3, 4). A corner exactly at a level counts as
// above it, on every element alike, so that the pieces of neighbouring
// elements meet.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace sheet {

struct Point2 {
  double x = 0.0;
  double y = 0.0;
};

// `count` levels evenly inside [low, high], none on the ends: low + k (high -
// low) / (count + 1) for k = 1 .. count. None when the range is empty or not
// finite.
std::vector<double> ContourLevels(double low, double high, int count);

namespace contour_detail {

inline Point2 Crossing(const Point2& a, double va, const Point2& b, double vb, double level) {
  const double t = (level - va) / (vb - va);
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace contour_detail

// Calls emit(a, b) for each segment of the levels (ascending) through the
// triangle p with corner values v. A triangle with a value that is not a
// number (a node without a result) has no segments.
template <typename Emit>
void ContourTriangle(const Point2 p[3], const double v[3], const std::vector<double>& levels,
                     Emit&& emit) {
  if (std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2])) return;
  const double low = std::min({v[0], v[1], v[2]});
  const double high = std::max({v[0], v[1], v[2]});
  // The levels in (low, high]: at or below low every corner is above.
  auto level = std::upper_bound(levels.begin(), levels.end(), low);
  for (; level != levels.end() && *level <= high; ++level) {
    const double l = *level;
    Point2 ends[2];
    int found = 0;
    for (int e = 0; e < 3; ++e) {
      const int a = e;
      const int b = (e + 1) % 3;
      if ((v[a] >= l) != (v[b] >= l)) {
        ends[found++] = contour_detail::Crossing(p[a], v[a], p[b], v[b], l);
      }
    }
    if (found == 2) emit(ends[0], ends[1]);
  }
}

// A triangle (3 corners) or a quadrilateral (4), as its two triangles.
template <typename Emit>
void ContourElement(const Point2* p, const double* v, int corners,
                    const std::vector<double>& levels, Emit&& emit) {
  ContourTriangle(p, v, levels, emit);
  if (corners == 4) {
    const Point2 q[3] = {p[0], p[2], p[3]};
    const double w[3] = {v[0], v[2], v[3]};
    ContourTriangle(q, w, levels, emit);
  }
}

}  // namespace sheet
