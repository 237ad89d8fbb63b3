#include "fem/point_in_element.h"

#include <algorithm>
#include <cmath>

#include "fem/reference_element.h"

namespace sheet {
namespace {

// Twice the signed area of the triangle a, b, p: positive when p lies to the
// left of a -> b.
double Turn(const ElementCorners& c, int a, int b, double x, double y) {
  return (c.x[b] - c.x[a]) * (y - c.y[a]) - (c.y[b] - c.y[a]) * (x - c.x[a]);
}

}  // namespace

PointWeights WeighPoint(const ElementCorners& corners, double x, double y) {
  PointWeights weights;
  const int count = corners.count;
  // Twice the signed area, as a fan from the first corner.
  double area = 0;
  for (int k = 1; k + 1 < count; ++k)
    area += Turn(corners, 0, k, corners.x[k + 1], corners.y[k + 1]);
  if (area == 0.0 || !std::isfinite(area)) return weights;
  // Inside when on the inner side of every edge (a quadrilateral the solver
  // takes is convex), measured against the area.
  for (int k = 0; k < count; ++k) {
    if (Turn(corners, k, (k + 1) % count, x, y) / area < -kEdgeTolerance) return weights;
  }
  ReferencePoint point = ReferenceOf(corners, x, y);
  if (count == 4) {
    // A point a hair outside takes the values on the edge.
    point.xi = std::clamp(point.xi, -1.0, 1.0);
    point.eta = std::clamp(point.eta, -1.0, 1.0);
  }
  double n[4], dxi[4], deta[4];
  EvaluateReferenceShape(count, point.xi, point.eta, n, dxi, deta);
  weights.holds = true;
  for (int k = 0; k < count; ++k) weights.weights[k] = n[k];
  return weights;
}

}  // namespace sheet
