#include "solve/assembly.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/parallel_parts.h"
#include "solve/element_matrices.h"

namespace sheet {

std::vector<double> AssembleLoad(const MagnetostaticProblem& problem, const SystemLayout& layout) {
  const SolverModel& model = problem.model();
  std::vector<double> load(static_cast<std::size_t>(layout.unknown_count()), 0.0);
  double element_load[4];
  for (const PlaneElement& element : model.elements) {
    const double density = problem.law_of(element).current_density;
    if (density == 0) continue;
    IntegrateLoad(problem.corners(element), model.axisymmetric, density, element_load);
    for (int k = 0; k < element.node_count; ++k) {
      const std::int64_t unknown = layout.numbering.unknown_of(element.nodes[k]);
      if (unknown >= 0) load[unknown] += element_load[k];
    }
  }
  return load;
}

Evaluation Assemble(const MagnetostaticProblem& problem, const SystemLayout& layout,
                    std::span<const double> unknowns, std::span<const double> load,
                    std::span<double> residual, std::span<double> tangent) {
  const SolverModel& model = problem.model();
  const UnknownNumbering& numbering = layout.numbering;
  const AssemblyPlan& plan = layout.plan;
  const bool with_tangent = !tangent.empty();
  const auto values = static_cast<std::int32_t>(plan.pattern_value_count());
  std::fill(residual.begin(), residual.end(), 0.0);
  std::fill(tangent.begin(), tangent.end(), 0.0);
  std::vector<double> spare_residual(plan.spare_count(), 0.0);
  std::vector<Evaluation> sums(static_cast<std::size_t>(plan.part_count()));
  ForEachPart(plan.part_count(), [&](int part) {
    Evaluation& sum = sums[static_cast<std::size_t>(part)];
    ElementIntegrals integrals;
    double local[4];
    for (std::size_t at = plan.part_start(part); at < plan.part_start(part + 1); ++at) {
      const std::size_t e = plan.part_element(at);
      const PlaneElement& element = model.elements[e];
      for (int k = 0; k < element.node_count; ++k) {
        const std::int64_t unknown = numbering.unknown_of(element.nodes[k]);
        local[k] = unknown < 0 ? 0.0 : unknowns[static_cast<std::size_t>(unknown)];
      }
      IntegrateElement(problem.corners(element), local, problem.law_of(element), model.axisymmetric,
                       with_tangent, integrals);
      sum.stored_energy += integrals.energy;
      sum.largest_b = std::max(sum.largest_b, integrals.largest_b);
      const std::span<const std::int32_t> places = plan.places(e);
      for (int k = 0; k < element.node_count; ++k) {
        const std::int32_t place = places[DiagonalPair(k, element.node_count)];
        if (place == AssemblyPlan::kNoPlace) continue;  // a held node
        if (place < values) {
          residual[numbering.unknown_of(element.nodes[k])] += integrals.force[k];
        } else {
          spare_residual[place - values] += integrals.force[k];
        }
      }
      if (!with_tangent) continue;
      for (std::size_t pair = 0; pair < places.size(); ++pair) {
        if (places[pair] != AssemblyPlan::kNoPlace)
          tangent[places[pair]] += integrals.tangent[pair];
      }
    }
  });
  for (std::size_t spare = 0; spare < plan.spare_count(); ++spare) {
    if (with_tangent) tangent[plan.spare_place(spare)] += tangent[values + spare];
    const std::int64_t unknown = plan.spare_unknown(spare);
    if (unknown >= 0) residual[unknown] += spare_residual[spare];
  }
  Evaluation evaluation;
  for (const Evaluation& sum : sums) {
    evaluation.stored_energy += sum.stored_energy;
    evaluation.largest_b = std::max(evaluation.largest_b, sum.largest_b);
  }
  // The load's work, node by node.
  double work = 0;
  for (std::size_t node = 0; node < numbering.node_count(); ++node) {
    const std::int64_t unknown = numbering.unknown_of(static_cast<std::int32_t>(node));
    if (unknown < 0) continue;
    residual[unknown] -= load[unknown];
    work += load[unknown] * unknowns[static_cast<std::size_t>(unknown)];
  }
  evaluation.functional = evaluation.stored_energy - work;
  return evaluation;
}

}  // namespace sheet
