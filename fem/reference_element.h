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

// The shape functions n and their derivatives in the reference coordinates,
// dn/dxi and dn/deta, at (xi, eta); `corner_count`: 3 (the triangle) or 4
// (the square). Inline: it is the innermost step of every integral over an
// element.
inline void EvaluateReferenceShape(int corner_count, double xi, double eta, double* n, double* dxi,
                                   double* deta) {
  if (corner_count == 3) {
    n[0] = 1 - xi - eta;
    n[1] = xi;
    n[2] = eta;
    dxi[0] = -1, dxi[1] = 1, dxi[2] = 0;
    deta[0] = -1, deta[1] = 0, deta[2] = 1;
    return;
  }
  for (int k = 0; k < 4; ++k) {
    const double a = 1 + kSquareCornerXi[k] * xi, b = 1 + kSquareCornerEta[k] * eta;
    n[k] = 0.25 * a * b;
    dxi[k] = 0.25 * kSquareCornerXi[k] * b;
    deta[k] = 0.25 * kSquareCornerEta[k] * a;
  }
}

}  // namespace sheet
