#include "view/element_shape.h"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

// Twice the signed area of the triangle a, b, p: positive when p lies to the
// left of a -> b.
double Turn(const ElementCorner& a, const ElementCorner& b, double x, double y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

ShapeWeights WeighInTriangle(const ElementCorner* c, double x, double y) {
  ShapeWeights shape;
  const double area = Turn(c[0], c[1], c[2].x, c[2].y);
  if (area == 0.0 || !std::isfinite(area)) return shape;
  // The barycentric coordinates: each the area opposite its node, relative.
  const double w0 = Turn(c[1], c[2], x, y) / area;
  const double w1 = Turn(c[2], c[0], x, y) / area;
  const double w2 = Turn(c[0], c[1], x, y) / area;
  if (w0 < -kEdgeTolerance || w1 < -kEdgeTolerance || w2 < -kEdgeTolerance) return shape;
  shape.holds = true;
  shape.weights = {w0, w1, w2, 0.0};
  return shape;
}

// The bilinear map of the square [-1, 1]^2 onto the quadrilateral, node k at
// (xi_k, eta_k) = (-1, -1), (1, -1), (1, 1), (-1, 1).
constexpr double kXi[4] = {-1.0, 1.0, 1.0, -1.0};
constexpr double kEta[4] = {-1.0, -1.0, 1.0, 1.0};

std::array<double, 4> Bilinear(double xi, double eta) {
  std::array<double, 4> n;
  for (int k = 0; k < 4; ++k) n[k] = 0.25 * (1.0 + kXi[k] * xi) * (1.0 + kEta[k] * eta);
  return n;
}

ShapeWeights WeighInQuadrilateral(const ElementCorner* c, double x, double y) {
  ShapeWeights shape;
  // Twice the signed area, from the two triangles on the diagonal 0-2.
  const double area = Turn(c[0], c[1], c[2].x, c[2].y) + Turn(c[0], c[2], c[3].x, c[3].y);
  if (area == 0.0 || !std::isfinite(area)) return shape;
  // Inside when on the inner side of every edge (the solver's quadrilaterals
  // are convex), measured against the area as for a triangle.
  for (int k = 0; k < 4; ++k) {
    if (Turn(c[k], c[(k + 1) % 4], x, y) / area < -kEdgeTolerance) return shape;
  }
  // The point's (xi, eta) by Newton's method from the centre: one step for a
  // parallelogram, a few for any other convex quadrilateral.
  double xi = 0.0;
  double eta = 0.0;
  for (int step = 0; step < 50; ++step) {
    double fx = -x, fy = -y, dx_dxi = 0.0, dx_deta = 0.0, dy_dxi = 0.0, dy_deta = 0.0;
    const std::array<double, 4> n = Bilinear(xi, eta);
    for (int k = 0; k < 4; ++k) {
      fx += n[k] * c[k].x;
      fy += n[k] * c[k].y;
      const double d_xi = 0.25 * kXi[k] * (1.0 + kEta[k] * eta);
      const double d_eta = 0.25 * kEta[k] * (1.0 + kXi[k] * xi);
      dx_dxi += d_xi * c[k].x;
      dx_deta += d_eta * c[k].x;
      dy_dxi += d_xi * c[k].y;
      dy_deta += d_eta * c[k].y;
    }
    const double jacobian = dx_dxi * dy_deta - dx_deta * dy_dxi;
    if (jacobian == 0.0 || !std::isfinite(jacobian)) break;
    const double step_xi = (dy_deta * fx - dx_deta * fy) / jacobian;
    const double step_eta = (dx_dxi * fy - dy_dxi * fx) / jacobian;
    xi = std::clamp(xi - step_xi, -1.0, 1.0);
    eta = std::clamp(eta - step_eta, -1.0, 1.0);
    if (std::abs(step_xi) + std::abs(step_eta) < 1e-15) break;
  }
  shape.holds = true;
  shape.weights = Bilinear(xi, eta);
  return shape;
}

}  // namespace

ShapeWeights WeighPoint(const ElementCorner* corners, int corner_count, double x, double y) {
  return corner_count == 4 ? WeighInQuadrilateral(corners, x, y) : WeighInTriangle(corners, x, y);
}

}  // namespace sheet
