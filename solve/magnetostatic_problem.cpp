/*
 * Builds a problem's state in a fixed order: the mesh is checked and its element areas become
 * region laws, then the boundary is set up from the elements around each node, then an open
 * boundary's shell and a machine's band adjust those laws. UseMachine needs boundary_.constraints
 * already built, since the air-gap element is given them. UseShell and UseMachine both refuse a
 * region whose law is not linear or that carries current. UpdateCurrents later rewrites only the
 * current densities, dividing each region's current by its area.
 */
#include "solve/magnetostatic_problem.h"

#include <cmath>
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
  // The shell is set before UseMachine runs, so a band region that is also the shell has law.shell
  // set and fails UseMachine's check.
  if (boundary_.shell) UseShell(*boundary_.shell);
  UseMachine();
}

void MagnetostaticProblem::UseMachine() {
  machine_ = ResolveMachine(*model_);
  for (std::size_t r = 0; r < machine_.magnet_turns.size(); ++r) {
    laws_.laws[r].turns = machine_.magnet_turns[r];
  }
  if (!machine_.band) return;
  const std::size_t band = *machine_.band;
  RegionLaw& law = laws_.laws[band];
  if (law.kind != LawKind::linear || law.current_density != 0 || law.shell != nullptr) {
    const PlacedRegion& at = model_->machine->band;
    FatalExit({model_->machine->file, at.at.line, at.at.column,
               "the band, region " + std::to_string(at.number) +
                   ", must be air or another linear material without current or magnet"});
  }
  // The air-gap element takes the band's reluctivity before it is zeroed below. The band's own
  // elements then add nothing, and the gap element carries the air's law.
  air_gap_ = std::make_unique<AirGap>(*model_, band, machine_.moving, law.reluctivity,
                                      boundary_.constraints);
  law.reluctivity = 0;
  law.air_gap = true;
}

void MagnetostaticProblem::UpdateCurrents(const std::vector<MachineWinding>& windings) {
  machine_.windings = windings;
  for (std::size_t r = 0; r < model_->regions.size(); ++r) {
    const double current = model_->regions[r].current;
    if (!std::isfinite(current)) {
      FatalExit(
          {model_->files.regions, 0, 0,
           "region " + std::to_string(RegionNumber(*model_, r)) + ": its current is not finite"});
    }
    // A region of zero area gets density 0 instead of a division by zero. For example, 100 A over
    // 2e-4 m^2 gives 5e5 A/m^2.
    laws_.laws[r].current_density = laws_.area[r] > 0 ? current / laws_.area[r] : 0.0;
  }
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
  // laws_ owns the transformation and law.shell only points into it, so the pointer stays valid as
  // long as laws_ does.
  laws_.shell = std::make_unique<ShellTransformation>(shell.map);
  law.shell = laws_.shell.get();
}

}  // namespace sheet
