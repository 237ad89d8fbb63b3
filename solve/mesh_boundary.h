// The nodes whose potential is held at zero.
//
// The boundary is made of the sides that belong to one element only. They
// must form one outer boundary, the one around the whole mesh: a further
// loop of them is the edge of a hole (the solver would have no condition
// there) or of a part apart from the rest, and is refused naming one of its
// nodes. A side that three or more elements share is refused too: elements
// overlap there. Besides the outer boundary, the nodes of an axisymmetric
// model's axis (x = 0) and the nodes that no element uses are held.
#pragma once

#include <vector>

#include "solve/node_elements.h"
#include "solve/solver_model.h"

namespace sheet {

// One flag per node, 1 where the potential is held at zero. An axisymmetric
// model's nodes at x <= axis_tolerance are on the axis.
std::vector<unsigned char> FindHeldNodes(const SolverModel& model,
                                         const NodeElements& node_elements, double axis_tolerance);

}  // namespace sheet
