// Quadrature rules on the reference elements (fem/reference_element.h), the
// weights summing to the reference element's area (1/2 for the triangle, 4
// for the square).
#pragma once

#include <span>

namespace sheet {

struct QuadraturePoint {
  double xi = 0, eta = 0, weight = 0;
};

// The rule that integrates polynomials of `degree` exactly: on the triangle
// its centroid for degree 1 (a linear triangle's gradients are constant),
// three inside points for degree 2; on the square 2 x 2 Gauss points, exact
// to degree 3 in each coordinate, for any degree asked.
std::span<const QuadraturePoint> QuadratureRule(int corner_count, int degree);

}  // namespace sheet
