// SolveMagnetostatics: the checks of the model, the layout of its system,
// the Newton solve, and the results per node and per element.
#include <numbers>
#include <utility>

#include "solve/element_matrices.h"
#include "solve/mesh_boundary.h"
#include "solve/mesh_check.h"
#include "solve/newton_solver.h"
#include "solve/node_elements.h"
#include "solve/region_laws.h"
#include "solve/solver_model.h"
#include "solve/system_layout.h"

namespace sheet {

SolveResult SolveMagnetostatics(const SolverModel& model, const SolveOptions& options) {
  // What the checks measure (areas, centroids) and which elements hold each
  // node are let go before the Newton solve and measured again for the
  // results, so that the factorisation, the largest part of the solve's
  // memory, does not sit on top of them.
  double axis_tolerance = 0;
  const RegionLaws laws = [&] {
    const CheckedMesh mesh = CheckMesh(model);
    axis_tolerance = mesh.axis_tolerance;
    return BuildRegionLaws(model, mesh.area);
  }();
  std::vector<unsigned char> held;
  NewtonOutcome outcome;
  {
    SystemLayout layout = [&] {
      const NodeElements node_elements(model);
      held = FindHeldNodes(model, node_elements, axis_tolerance);
      return SystemLayout(model, node_elements, held);
    }();
    outcome = SolveNewton(model, layout, laws, options);
  }
  CheckedMesh mesh = CheckMesh(model);

  SolveResult result;
  result.newton_steps = outcome.steps;
  result.relative_residual = outcome.relative_residual;
  result.stored_energy = outcome.stored_energy;
  result.element_b.resize(model.elements.size());
  result.volume.resize(model.elements.size());
  double local[4];
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    const SolverElement& element = model.elements[e];
    const ElementCorners corners = CornersOf(model, element);
    for (int k = 0; k < element.node_count; ++k) local[k] = outcome.potentials[element.nodes[k]];
    const auto [x, y] = mesh.centroid[e];
    result.element_b[e] =
        FluxDensityAt(corners, local, model.axisymmetric, ReferenceOf(corners, x, y));
    result.volume[e] = model.axisymmetric ? 2 * std::numbers::pi * x * mesh.area[e] : mesh.area[e];
  }
  result.centroid = std::move(mesh.centroid);
  result.potential = std::move(outcome.potentials);
  if (model.axisymmetric) {
    for (std::size_t node = 0; node < model.nodes.size(); ++node) {
      result.potential[node] *= held[node] ? 0.0 : 2 * std::numbers::pi * model.nodes[node].x;
    }
  }
  return result;
}

}  // namespace sheet
