// One element's share of the Newton system, integrated over its quadrature
// points.
//
// B is a linear map of the element's nodal potentials a_j, B = sum_j g_j a_j:
//   planar, A = A_z:            g_j = (dN_j/dy, -dN_j/dx)
//   axisymmetric, A = A_phi:    g_j = (-dN_j/dz, dN_j/dr + N_j / r)
// and each point weighs w |J| rho, with rho = 1 (per metre of depth) or
// 2 pi r. The element gives
//   force_i   = sum rho g_i . H(B)                 (the internal force)
//   tangent_ij = sum rho g_i . dH/dB g_j           (its derivative)
//   energy    = sum rho w(B)                       (the stored energy)
//   load_i    = J sum rho N_i                      (a coil's current)
// The tangent's pairs i <= j are in the order (0,0), (0,1), ..., (0,n-1),
// (1,1), ..., (n-1,n-1): 6 for a triangle, 10 for a quadrilateral.
#pragma once

#include <array>
#include <span>

#include "fem/element_map.h"
#include "fem/quadrature.h"
#include "solve/region_laws.h"

namespace sheet {

inline constexpr int kMostPairs = 10;

constexpr int PairCount(int corner_count) { return corner_count * (corner_count + 1) / 2; }

// The pair (corner, corner) among the pairs (a, b), b >= a, taken a by a.
constexpr int DiagonalPair(int corner, int corner_count) {
  return corner * corner_count - corner * (corner - 1) / 2;
}

// The quadrature of every integral over an element: a planar triangle's
// gradients are constant, so its centroid integrates it exactly; the 1/r of
// an axisymmetric model asks for three inside points; a quadrilateral takes
// 2 x 2 Gauss points, exact for its stiffness on a parallelogram. A shell's
// reluctivity varies across the element: three points there too.
inline std::span<const QuadraturePoint> ElementQuadrature(int corner_count, bool axisymmetric) {
  return QuadratureRule(corner_count, axisymmetric ? 2 : 1);
}
inline std::span<const QuadraturePoint> ElementQuadrature(int corner_count, bool axisymmetric,
                                                          const RegionLaw& law) {
  return ElementQuadrature(corner_count, axisymmetric || law.shell != nullptr);
}

struct ElementIntegrals {
  double force[4] = {0, 0, 0, 0};
  double tangent[kMostPairs] = {};
  double energy = 0;
  double largest_b = 0;  // |B| at the quadrature points
};

// The tangent only when `with_tangent`.
void IntegrateElement(const ElementCorners& corners, const double* potentials, const RegionLaw& law,
                      bool axisymmetric, bool with_tangent, ElementIntegrals& integrals);

// The nodal load of a current density J over the element.
void IntegrateLoad(const ElementCorners& corners, bool axisymmetric, double current_density,
                   double* load);

// B at one reference point of the element.
std::array<double, 2> FluxDensityAt(const ElementCorners& corners, const double* potentials,
                                    bool axisymmetric, ReferencePoint point);

}  // namespace sheet
