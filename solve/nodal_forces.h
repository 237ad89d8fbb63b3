// The virtual-work force on each node (solve/solve_summary.h): what moving
// the node alone, its elements deforming with nodal potentials held, does to
// the field's energy (at the solve's quadrature points), per unit
// displacement, -integral of T grad N_k over its elements, and its moment
// about the origin; less the node's share (N_k) of the Lorentz force J x B on
// a coil's current, which goes to the coil whole. What stays at a node is
// the force on magnetisation: on a magnet, on iron, above all along their
// surfaces. The force on a part is the sum over its nodes.
//
// The stress is that of each element's own law, T = H B^T - w' I, as the
// derivative of its energy gives it. In air this is the vacuum stress
// (B B^T - |B|^2 I / 2) / mu0. In iron the vacuum stress of the iron's B
// would count the iron's magnetisation as current of the part beside it,
// and multiply the force on two wires in iron by the iron's permeability.
#pragma once

#include <cstddef>
#include <vector>

#include "fem/planar_mesh.h"
#include "solve/summary_field.h"

namespace sheet {

// N/m and N m/m planar; axisymmetric N along z (the radial force counts
// nothing, and there is no torque of the planar kind).
struct Force {
  double x = 0, y = 0, torque = 0;
};

class NodalForces {
 public:
  explicit NodalForces(std::size_t node_count) : forces_(node_count) {}

  // Adds the element's share to its nodes, and its Lorentz force (J along +z
  // or +phi) to `lorentz`.
  void AddElement(const ElementField& field, const PlaneElement& element, double current_density,
                  bool axisymmetric, Force& lorentz);

  const Force& at(std::size_t node) const { return forces_[node]; }

 private:
  std::vector<Force> forces_;
};

}  // namespace sheet
