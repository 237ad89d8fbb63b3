#include "solve/magnetostatic_problem.h"

#include <memory>
#include <string>

#include "common/fatal_exit.h"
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
  boundary_ = SetUpBoundary(model, node_elements, axis_tolerance);
  if (boundary_.shell) UseShell(*boundary_.shell);
}

void MagnetostaticProblem::UseShell(const OpenShell& shell) {
  RegionLaw& law = laws_.laws[shell.region];
  const std::string region = "region " + std::to_string(RegionNumber(*model_, shell.region));
  if (law.kind != LawKind::linear || law.current_density != 0) {
    FatalExit({model_->files.regions, 0, 0,
               region +
                   " is an open boundary's shell, which must be air or another linear "
                   "material without current or magnet: it has " +
                   (law.current_density != 0      ? std::string("ampere-turns")
                    : law.kind == LawKind::magnet ? std::string("a magnet")
                                                  : std::string("a B-H curve"))});
  }
  laws_.shell = std::make_unique<ShellTransformation>(shell.map);
  law.shell = laws_.shell.get();
}

}  // namespace sheet
