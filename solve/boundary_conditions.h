// The conditions on the edges of the model: the potential held at zero on
// the mesh's outer boundary and, in an axisymmetric model, on the axis; so
// no flux leaves the model. A node that no element uses is held too.
//
// The boundary is made of the sides that belong to one element only, traced
// into loops (fem/boundary_loops.h). They must form one outer boundary, the
// one around the whole mesh: a further loop is the edge of a hole (the solver
// would have no condition there) or of a part apart from the rest, and is
// refused naming the lowest-numbered node on it. A side that three or more
// elements share is refused too: elements overlap there.
#pragma once

#include "fem/node_elements.h"
#include "solve/node_constraints.h"
#include "solve/solver_model.h"

namespace sheet {

// An axisymmetric model's nodes at x <= axis_tolerance lie on the axis.
NodeConstraints HoldBoundary(const SolverModel& model, const NodeElements& node_elements,
                             double axis_tolerance);

}  // namespace sheet
