// The field of one element at the solve's quadrature points, with what the
// summary integrates there: the weights (volume and cross-section), B, the
// potential, the energy and co-energy densities of the element's law, and
// its stress T = H B^T - w' I (solve/solve_summary.h).
#pragma once

#include "fem/element_map.h"
#include "solve/region_laws.h"

namespace sheet {

struct FieldPoint {
  double weight = 0;  // w |J| rho: volume, m^3 (planar: m^2 times 1 m)
  double area = 0;    // w |J|: cross-section, m^2
  double x = 0, y = 0;
  double n[4] = {0, 0, 0, 0}, dx[4] = {0, 0, 0, 0}, dy[4] = {0, 0, 0, 0};
  double bx = 0, by = 0;
  double potential = 0;  // A_z, or the flux function 2 pi r A_phi
  double energy = 0, coenergy = 0;
  double stress[2][2] = {{0, 0}, {0, 0}};  // H B^T - w' I
};

struct ElementField {
  int corners = 3;
  int count = 0;  // points
  FieldPoint points[4];
};

// `unknowns`: the element's nodal potentials (A_z, or A_phi).
void EvaluateField(const ElementCorners& corners, const double* unknowns, const RegionLaw& law,
                   bool axisymmetric, ElementField& field);

}  // namespace sheet
