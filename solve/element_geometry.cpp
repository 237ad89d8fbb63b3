/*
 * Evaluates the linear triangle and bilinear quadrilateral shape functions at a reference point,
 * with their gradients in the plane and the area scale |det J|, and hands out fixed quadrature
 * tables for them. CheckShape measures area and centroid by a fan of triangles from the first
 * corner and refuses flat or non-convex elements. ReferenceOf inverts the map, in closed form on a
 * triangle and by Newton's method on a quadrilateral, calling EvaluateShape at each step. The only
 * state is the constant tables.
 */
#include "solve/element_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sheet {
namespace {

// Below this, relative to the element's size, an area or a turn is none.
constexpr double kRelativeTolerance = 1e-12;

// The z component of a x b: twice the signed area of the triangle they span, positive when b lies
// anticlockwise of a.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

constexpr double kSixth = 1.0 / 6.0;
constexpr double kGauss = 0.57735026918962576451;  // 1 / sqrt(3)

// Each rule's weights add up to its reference area: 0.5 for the triangle (one point at the
// centroid, or three of weight 1/6 at (1/6,1/6), (2/3,1/6), (1/6,2/3)) and 4 for the square (four
// weights of 1).
constexpr std::array<QuadraturePoint, 1> kTriangleCentre = {{{1.0 / 3.0, 1.0 / 3.0, 0.5}}};
constexpr std::array<QuadraturePoint, 3> kTriangleInside = {
    {{kSixth, kSixth, kSixth}, {4 * kSixth, kSixth, kSixth}, {kSixth, 4 * kSixth, kSixth}}};
constexpr std::array<QuadraturePoint, 4> kSquareGauss = {{{-kGauss, -kGauss, 1.0},
                                                          {kGauss, -kGauss, 1.0},
                                                          {kGauss, kGauss, 1.0},
                                                          {-kGauss, kGauss, 1.0}}};

// The bilinear functions' signs at the reference square's corners.
constexpr double kCornerXi[4] = {-1, 1, 1, -1};
// Corner k sits at (kCornerXi[k], kCornerEta[k]), so N_k = (1 + xi xi_k)(1 + eta eta_k) / 4 is 1
// there and 0 at the other three corners.
constexpr double kCornerEta[4] = {-1, -1, 1, 1};

}  // namespace

void EvaluateShape(const ElementCorners& corners, double xi, double eta, ShapeValues& values) {
  double dxi[4], deta[4];
  const int count = corners.count;
  if (count == 3) {
    values.n[0] = 1 - xi - eta;
    values.n[1] = xi;
    values.n[2] = eta;
    dxi[0] = -1, dxi[1] = 1, dxi[2] = 0;
    deta[0] = -1, deta[1] = 0, deta[2] = 1;
  } else {
    for (int k = 0; k < 4; ++k) {
      const double a = 1 + kCornerXi[k] * xi, b = 1 + kCornerEta[k] * eta;
      values.n[k] = 0.25 * a * b;
      dxi[k] = 0.25 * kCornerXi[k] * b;
      deta[k] = 0.25 * kCornerEta[k] * a;
    }
  }
  // The point and the Jacobian entries come from the same derivatives; the loop runs to count, so
  // a triangle leaves the fourth slot alone.
  double x = 0, y = 0, x_xi = 0, x_eta = 0, y_xi = 0, y_eta = 0;
  for (int k = 0; k < count; ++k) {
    x += values.n[k] * corners.x[k];
    y += values.n[k] * corners.y[k];
    x_xi += dxi[k] * corners.x[k];
    x_eta += deta[k] * corners.x[k];
    y_xi += dxi[k] * corners.y[k];
    y_eta += deta[k] * corners.y[k];
  }
  // The gradients come from the inverse of the 2x2 Jacobian: for corners (0,0), (2,0), (0,1), det
  // = 2 and node 0 gets dN/dx = -0.5, dN/dy = -1. A clockwise element gives a negative det, which
  // the division carries through and area_factor drops.
  const double det = x_xi * y_eta - x_eta * y_xi;
  for (int k = 0; k < count; ++k) {
    values.dx[k] = (y_eta * dxi[k] - y_xi * deta[k]) / det;
    values.dy[k] = (x_xi * deta[k] - x_eta * dxi[k]) / det;
  }
  values.x = x;
  values.y = y;
  values.area_factor = std::fabs(det);
}

std::span<const QuadraturePoint> QuadratureRule(int corner_count, bool axisymmetric) {
  if (corner_count == 4) return kSquareGauss;
  if (axisymmetric) return kTriangleInside;
  return kTriangleCentre;
}

ShapeCheck CheckShape(const ElementCorners& corners) {
  const int count = corners.count;
  const double* x = corners.x;
  const double* y = corners.y;
  // Twice the signed area (the shoelace sum) and the first moments, about
  // the first corner to keep the digits.
  double twice_area = 0, moment_x = 0, moment_y = 0;
  // Fans the polygon into triangles (0, k, k+1); each adds twice its signed area, and that times
  // its centroid (a + b) / 3 taken from corner 0. For the unit square the two triangles give
  // twice_area 2 and moments (1, 1), so area 1 and centroid (0.5, 0.5).
  for (int k = 1; k + 1 < count; ++k) {
    const double ax = x[k] - x[0], ay = y[k] - y[0];
    const double bx = x[k + 1] - x[0], by = y[k + 1] - y[0];
    const double twice = Cross(ax, ay, bx, by);
    twice_area += twice;
    moment_x += twice * (ax + bx) / 3;
    moment_y += twice * (ay + by) / 3;
  }
  // The longest side squared scales the flatness test, so scaling the whole element leaves its
  // verdict unchanged.
  double longest_squared = 0;
  for (int k = 0; k < count; ++k) {
    const int next = (k + 1) % count;
    const double ex = x[next] - x[k], ey = y[next] - y[k];
    longest_squared = std::max(longest_squared, ex * ex + ey * ey);
  }
  ShapeCheck check;
  // The negated comparison also sends a NaN area to no_area.
  if (!(std::fabs(twice_area) > kRelativeTolerance * longest_squared)) {
    check.fault = ShapeFault::no_area;
    return check;
  }
  if (count == 4) {
    // Convex: every corner turns the way the whole element goes round, by
    // more than the tolerance (the sine of the turn).
    const double sign = twice_area > 0 ? 1.0 : -1.0;
    for (int k = 0; k < 4; ++k) {
      const int before = (k + 3) % 4, after = (k + 1) % 4;
      const double ax = x[k] - x[before], ay = y[k] - y[before];
      const double bx = x[after] - x[k], by = y[after] - y[k];
      const double lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
      // The cross product over the two side lengths is the sine of the turn at corner k;
      // multiplying by sign makes the test the same whichever way the element goes round.
      if (!(sign * Cross(ax, ay, bx, by) > kRelativeTolerance * lengths)) {
        check.fault = ShapeFault::not_convex;
        return check;
      }
    }
  }
  check.area = std::fabs(twice_area) / 2;
  // Dividing by the signed sum cancels the orientation, as the moments carry the same sign.
  check.centroid_x = x[0] + moment_x / twice_area;
  check.centroid_y = y[0] + moment_y / twice_area;
  return check;
}

ReferencePoint ReferenceOf(const ElementCorners& corners, double x, double y) {
  if (corners.count == 3) {
    // The barycentric coordinates of the point, as the linear map gives them.
    const double ax = corners.x[1] - corners.x[0], ay = corners.y[1] - corners.y[0];
    const double bx = corners.x[2] - corners.x[0], by = corners.y[2] - corners.y[0];
    const double px = x - corners.x[0], py = y - corners.y[0];
    const double det = Cross(ax, ay, bx, by);
    return {Cross(px, py, bx, by) / det, Cross(ax, ay, px, py) / det};
  }
  // The bilinear map is one to one on a convex quadrilateral and nearly
  // linear: Newton's method from the centre takes a few steps.
  ReferencePoint point;
  ShapeValues values;
  // Starts at the square's centre (0, 0), the default point, and rebuilds the Jacobian here since
  // EvaluateShape does not hand it out. Each step solves J d = (x, y) - map(xi, eta) and stops
  // once |d_xi| + |d_eta| is below 1e-15 or after 50 steps; on a parallelogram the map is linear,
  // so the first step lands on the answer.
  for (int step = 0; step < 50; ++step) {
    EvaluateShape(corners, point.xi, point.eta, values);
    double x_xi = 0, x_eta = 0, y_xi = 0, y_eta = 0;
    for (int k = 0; k < 4; ++k) {
      x_xi += 0.25 * kCornerXi[k] * (1 + kCornerEta[k] * point.eta) * corners.x[k];
      x_eta += 0.25 * kCornerEta[k] * (1 + kCornerXi[k] * point.xi) * corners.x[k];
      y_xi += 0.25 * kCornerXi[k] * (1 + kCornerEta[k] * point.eta) * corners.y[k];
      y_eta += 0.25 * kCornerEta[k] * (1 + kCornerXi[k] * point.xi) * corners.y[k];
    }
    const double rx = x - values.x, ry = y - values.y;
    const double det = x_xi * y_eta - x_eta * y_xi;
    const double dxi = (y_eta * rx - x_eta * ry) / det;
    const double deta = (x_xi * ry - y_xi * rx) / det;
    point.xi += dxi;
    point.eta += deta;
    if (std::fabs(dxi) + std::fabs(deta) < 1e-15) break;
  }
  return point;
}

}  // namespace sheet
