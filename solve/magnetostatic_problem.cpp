#include "solve/magnetostatic_problem.h"

#include "fem/node_elements.h"
#include "solve/boundary_conditions.h"

namespace sheet {

MagnetostaticProblem::MagnetostaticProblem(const SolverModel& model) : model_(&model) {
  // What the checks measure and which elements hold each node are wanted
  // only while the problem is set up.
  double axis_tolerance = 0;
  {
    const CheckedMesh mesh = CheckMesh(model);
    axis_tolerance = mesh.axis_tolerance;
    laws_ = BuildRegionLaws(model, mesh.area);
  }
  const NodeElements node_elements(model.nodes.size(), model.elements);
  constraints_ = HoldBoundary(model, node_elements, axis_tolerance);
}

}  // namespace sheet
