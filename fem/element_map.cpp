#include "fem/element_map.h"

#include <cmath>

#include "fem/reference_element.h"

namespace sheet {
namespace {

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

constexpr int kMostNewtonSteps = 50;

}  // namespace

void EvaluateShape(const ElementCorners& corners, double xi, double eta, ShapeValues& values) {
  ReferenceShape reference;
  EvaluateReferenceShape(corners.count, xi, eta, reference);
  const int count = corners.count;
  double x = 0, y = 0, x_xi = 0, x_eta = 0, y_xi = 0, y_eta = 0;
  for (int k = 0; k < count; ++k) {
    values.n[k] = reference.n[k];
    x += reference.n[k] * corners.x[k];
    y += reference.n[k] * corners.y[k];
    x_xi += reference.dxi[k] * corners.x[k];
    x_eta += reference.deta[k] * corners.x[k];
    y_xi += reference.dxi[k] * corners.y[k];
    y_eta += reference.deta[k] * corners.y[k];
  }
  const double det = x_xi * y_eta - x_eta * y_xi;
  for (int k = 0; k < count; ++k) {
    values.dx[k] = (y_eta * reference.dxi[k] - y_xi * reference.deta[k]) / det;
    values.dy[k] = (x_xi * reference.deta[k] - x_eta * reference.dxi[k]) / det;
  }
  values.x = x;
  values.y = y;
  values.x_xi = x_xi;
  values.x_eta = x_eta;
  values.y_xi = y_xi;
  values.y_eta = y_eta;
  values.det = det;
  values.area_factor = std::fabs(det);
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
  // linear there.
  ReferencePoint point;
  ShapeValues values;
  for (int step = 0; step < kMostNewtonSteps; ++step) {
    EvaluateShape(corners, point.xi, point.eta, values);
    const double det = values.det;
    if (det == 0 || !std::isfinite(det)) break;
    const double rx = x - values.x, ry = y - values.y;
    const double dxi = (values.y_eta * rx - values.x_eta * ry) / det;
    const double deta = (values.x_xi * ry - values.y_xi * rx) / det;
    point.xi += dxi;
    point.eta += deta;
    if (std::fabs(dxi) + std::fabs(deta) < 1e-15) break;
  }
  return point;
}

}  // namespace sheet
