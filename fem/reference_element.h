// The reference elements and their shape functions. A triangle maps from the
// reference triangle (0, 0), (1, 0), (0, 1) with the linear functions
//   N0 = 1 - xi - eta,  N1 = xi,  N2 = eta;
// a quadrilateral from the reference square [-1, 1] x [-1, 1], its corner k
// at (kSquareCornerXi[k], kSquareCornerEta[k]), with the bilinear functions
//   Nk = (1 + xi_k xi) (1 + eta_k eta) / 4.
// Corner k of an element is its k-th node.
#pragma once

namespace sheet {

inline constexpr double kSquareCornerXi[4] = {-1, 1, 1, -1};
inline constexpr double kSquareCornerEta[4] = {-1, -1, 1, 1};

// The shape functions and their derivatives in the reference coordinates.
struct ReferenceShape {
  double n[4] = {0, 0, 0, 0};
  double dxi[4] = {0, 0, 0, 0};
  double deta[4] = {0, 0, 0, 0};
};

// `corner_count`: 3 (the triangle) or 4 (the square). Inline: it is the
// innermost step of every integral over an element.
inline void EvaluateReferenceShape(int corner_count, double xi, double eta, ReferenceShape& shape) {
  if (corner_count == 3) {
    shape.n[0] = 1 - xi - eta;
    shape.n[1] = xi;
    shape.n[2] = eta;
    shape.dxi[0] = -1, shape.dxi[1] = 1, shape.dxi[2] = 0;
    shape.deta[0] = -1, shape.deta[1] = 0, shape.deta[2] = 1;
    return;
  }
  for (int k = 0; k < 4; ++k) {
    const double a = 1 + kSquareCornerXi[k] * xi, b = 1 + kSquareCornerEta[k] * eta;
    shape.n[k] = 0.25 * a * b;
    shape.dxi[k] = 0.25 * kSquareCornerXi[k] * b;
    shape.deta[k] = 0.25 * kSquareCornerEta[k] * a;
  }
}

}  // namespace sheet
