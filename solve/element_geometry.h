// The geometry of one element: its corners, the shape functions on its
// reference shape (linear on a triangle, bilinear on a quadrilateral) with
// their gradients in the plane, the quadrature points, and the checks that
// refuse an element the solver cannot use.
//
// Elements may go either way round: the gradients come from the inverse of
// the mapping's Jacobian whatever its sign, and integrals take its size.
#pragma once

#include <span>

namespace sheet {

struct ElementCorners {
  int count = 3;  // 3 or 4
  double x[4] = {0, 0, 0, 0};
  double y[4] = {0, 0, 0, 0};
};

// The shape functions and their gradients at one point of an element.
struct ShapeValues {
  double n[4] = {0, 0, 0, 0};
  double dx[4] = {0, 0, 0, 0};  // dN/dx
  double dy[4] = {0, 0, 0, 0};  // dN/dy
  double x = 0, y = 0;          // the point in the plane
  double area_factor = 0;       // |det J|: area per unit of reference area
};

// On the reference triangle (0,0), (1,0), (0,1) or the reference square
// [-1, 1] x [-1, 1], corners in the element's node order.
void EvaluateShape(const ElementCorners& corners, double xi, double eta, ShapeValues& values);

struct QuadraturePoint {
  double xi = 0, eta = 0, weight = 0;
};

// A triangle's gradients are constant: one point integrates a planar
// triangle exactly. The 1/r of an axisymmetric model asks for three inside
// points. A quadrilateral takes 2 x 2 Gauss points, exact for its stiffness
// on a parallelogram.
std::span<const QuadraturePoint> QuadratureRule(int corner_count, bool axisymmetric);

enum class ShapeFault { none, no_area, not_convex };

struct ShapeCheck {
  ShapeFault fault = ShapeFault::none;
  double area = 0;                        // positive when there is no fault
  double centroid_x = 0, centroid_y = 0;  // of the area
};

// No area: the corners on one line, within a relative 1e-12 of the element's
// size. Not convex: a quadrilateral corner that turns the other way from the
// rest, or not at all.
ShapeCheck CheckShape(const ElementCorners& corners);

struct ReferencePoint {
  double xi = 0, eta = 0;
};

// The reference point that a point inside the element maps to: (1/3, 1/3) at
// a triangle's centroid, found by Newton's method on a convex quadrilateral.
ReferencePoint ReferenceOf(const ElementCorners& corners, double x, double y);

}  // namespace sheet
