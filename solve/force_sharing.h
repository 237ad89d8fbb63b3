// Which region takes the force on a node that several regions share
// (solve/nodal_forces.h).
//
// A node on the border of two regions carries the force on what lies along
// the border, above all the magnetisation of a magnet or of iron. Given to
// both, it would count a magnet's surface current as force on the coil
// beside it, and the regions' forces would not add up to 0; so it goes to
// one: a magnet before a magnetic material (a curve, or a linear one whose
// permeability is not mu0's within 0.1%), before a region of mu0; between
// two of the same rank a coil before a region without current; regions of
// the same rank share it equally. So the forces of all regions add up to 0
// but for rounding, and a part in air keeps all its nodes: its force is the
// virtual work of moving it.
//
// A coil's current is pushed by J x B. The nodes of a coil of mu0 that
// touches a magnet or iron carry besides the error of the stress's
// piecewise-constant B near the magnet, which fades only slowly as the mesh
// is refined; so such a coil gets J x B alone, and what its nodes carry goes
// to the magnet or iron it touches (of the highest rank, then the lowest
// number), whose force is far larger.
#pragma once

#include <cstddef>
#include <functional>

#include "fem/node_elements.h"
#include "solve/nodal_forces.h"
#include "solve/region_laws.h"
#include "solve/solver_model.h"

namespace sheet {

// Adds each node's force to the regions that take it, node by node, into
// region_force(r) of each region r.
void ShareNodalForces(const SolverModel& model, const RegionLaws& laws,
                      const NodeElements& node_elements, const NodalForces& forces,
                      const std::function<Force&(std::size_t)>& region_force);

}  // namespace sheet
