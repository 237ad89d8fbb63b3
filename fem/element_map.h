// The map of a reference element (fem/reference_element.h) onto an element
// in the plane, x(xi, eta) = sum_k N_k(xi, eta) x_k, and its inverse.
//
// Elements may go either way round: the gradients come from the inverse of
// the map's Jacobian whatever its sign, and integrals take its size.
#pragma once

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

// At (xi, eta) of the element's reference element, corners in its node order.
void EvaluateShape(const ElementCorners& corners, double xi, double eta, ShapeValues& values);

struct ReferencePoint {
  double xi = 0, eta = 0;
};

// The reference point that the point (x, y) maps from: a triangle's
// barycentric coordinates (xi, eta); on a convex quadrilateral, Newton's
// method from the centre of the square (one step on a parallelogram, a few
// on any other), which stops where the Jacobian vanishes (only an element
// without area has such a point). A point outside the element gives a point
// outside the reference element.
ReferencePoint ReferenceOf(const ElementCorners& corners, double x, double y);

}  // namespace sheet
