/*
 * Maps a reference element onto an element in the plane. Map sums shape values and derivatives
 * times the corner coordinates into a point and its Jacobian. EvaluateShape inverts that 2x2
 * Jacobian to turn reference derivatives into x-y gradients. ReferenceOf inverts the map: directly
 * for a triangle, by Newton's method for a quadrilateral.
 */
#include "fem/element_map.h"

#include <cmath>

#include "fem/reference_element.h"

namespace sheet {
namespace {

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Caps the iteration so that a point that never settles still returns.
constexpr int kMostNewtonSteps = 50;

// The point x(xi, eta) and the map's Jacobian there, from the reference
// shape's values and derivatives.
struct MappedPoint {
  double x = 0, y = 0, x_xi = 0, x_eta = 0, y_xi = 0, y_eta = 0;
  double det() const { return x_xi * y_eta - x_eta * y_xi; }
};

inline MappedPoint Map(const ElementCorners& corners, const double* n, const double* dxi,
                       const double* deta) {
  MappedPoint p;
  for (int k = 0; k < corners.count; ++k) {
    p.x += n[k] * corners.x[k];
    p.y += n[k] * corners.y[k];
    p.x_xi += dxi[k] * corners.x[k];
    p.x_eta += deta[k] * corners.x[k];
    p.y_xi += dxi[k] * corners.y[k];
    p.y_eta += deta[k] * corners.y[k];
  }
  return p;
}

}  // namespace

void EvaluateShape(const ElementCorners& corners, double xi, double eta, ShapeValues& values) {
  double dxi[4], deta[4];
  EvaluateReferenceShape(corners.count, xi, eta, values.n, dxi, deta);
  const MappedPoint p = Map(corners, values.n, dxi, deta);
  const double det = p.det();
  for (int k = 0; k < corners.count; ++k) {
    // Chain rule through the inverse Jacobian, [y_eta, -x_eta; -y_xi, x_xi] / det. A negative det,
    // from a clockwise element, still gives the right gradients.
    values.dx[k] = (p.y_eta * dxi[k] - p.y_xi * deta[k]) / det;
    values.dy[k] = (p.x_xi * deta[k] - p.x_eta * dxi[k]) / det;
  }
  values.x = p.x;
  values.y = p.y;
  values.area_factor = std::fabs(det);
}

ReferencePoint ReferenceOf(const ElementCorners& corners, double x, double y) {
  if (corners.count == 3) {
    // The barycentric coordinates of the point, as the linear map gives them.
    const double ax = corners.x[1] - corners.x[0], ay = corners.y[1] - corners.y[0];
    const double bx = corners.x[2] - corners.x[0], by = corners.y[2] - corners.y[0];
    const double px = x - corners.x[0], py = y - corners.y[0];
    const double det = Cross(ax, ay, bx, by);
    // Cramer's rule for p = xi a + eta b. Example: corners (0,0), (2,0), (0,2) and the point (1,1)
    // give det 4 and xi = eta = 2/4 = 0.5.
    return {Cross(px, py, bx, by) / det, Cross(ax, ay, px, py) / det};
  }
  // The bilinear map is one to one on a convex quadrilateral and nearly
  // linear there.
  ReferencePoint point;
  double n[4], dxi[4], deta[4];
  for (int step = 0; step < kMostNewtonSteps; ++step) {
    EvaluateReferenceShape(4, point.xi, point.eta, n, dxi, deta);
    const MappedPoint p = Map(corners, n, dxi, deta);
    const double det = p.det();
    // Stops where the step cannot be solved, keeping the last point.
    if (det == 0 || !std::isfinite(det)) break;
    const double rx = x - p.x, ry = y - p.y;
    // Solves J * step = residual through the inverse of J.
    const double step_xi = (p.y_eta * rx - p.x_eta * ry) / det;
    const double step_eta = (p.x_xi * ry - p.y_xi * rx) / det;
    point.xi += step_xi;
    point.eta += step_eta;
    if (std::fabs(step_xi) + std::fabs(step_eta) < 1e-15) break;
  }
  return point;
}

}  // namespace sheet
