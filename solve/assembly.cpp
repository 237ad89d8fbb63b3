#include "solve/assembly.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/parallel_parts.h"

#include "solve/element_matrices.h"
#include "solve/mesh_check.h"

namespace sheet {

std::vector<double> AssembleLoad(const SolverModel& model, const SystemLayout& layout,
                                 const RegionLaws& laws) {
  std::vector<double> load(static_cast<std::size_t>(layout.unknown_count()), 0.0);
  double element_load[4];
  for (const SolverElement& element : model.elements) {
    const double density = laws.laws[element.region].current_density;
    if (density == 0) continue;
    IntegrateLoad(CornersOf(model, element), model.axisymmetric, density, element_load);
    for (int k = 0; k < element.node_count; ++k) {
      const std::int64_t unknown = layout.unknown_of(element.nodes[k]);
      if (unknown >= 0) load[unknown] += element_load[k];
    }
  }
  return load;
}

Evaluation Assemble(const SolverModel& model, const SystemLayout& layout, const RegionLaws& laws,
                    std::span<const double> potentials, std::span<const double> load,
                    std::span<double> residual, std::span<double> tangent) {
  const bool with_tangent = !tangent.empty();
  const auto values = static_cast<std::int32_t>(layout.value_count() - layout.spare_count());
  std::fill(residual.begin(), residual.end(), 0.0);
  std::fill(tangent.begin(), tangent.end(), 0.0);
  std::vector<double> spare_residual(layout.spare_count(), 0.0);
  std::vector<Evaluation> sums(static_cast<std::size_t>(layout.part_count()));
  ForEachPart(layout.part_count(), [&](int part) {
    Evaluation& sum = sums[static_cast<std::size_t>(part)];
    ElementIntegrals integrals;
    double local[4];
    for (std::size_t at = layout.part_start(part); at < layout.part_start(part + 1); ++at) {
      const std::size_t e = layout.part_element(at);
      const SolverElement& element = model.elements[e];
      for (int k = 0; k < element.node_count; ++k) local[k] = potentials[element.nodes[k]];
      IntegrateElement(CornersOf(model, element), local, laws.laws[element.region],
                       model.axisymmetric, with_tangent, integrals);
      sum.stored_energy += integrals.energy;
      sum.largest_b = std::max(sum.largest_b, integrals.largest_b);
      const std::span<const std::int32_t> places = layout.places(e);
      for (int k = 0; k < element.node_count; ++k) {
        const std::int32_t place = places[DiagonalPair(k, element.node_count)];
        if (place == SystemLayout::kNoPlace) continue;  // a held node
        if (place < values) {
          residual[layout.unknown_of(element.nodes[k])] += integrals.force[k];
        } else {
          spare_residual[place - values] += integrals.force[k];
        }
      }
      if (!with_tangent) continue;
      for (std::size_t pair = 0; pair < places.size(); ++pair) {
        if (places[pair] != SystemLayout::kNoPlace)
          tangent[places[pair]] += integrals.tangent[pair];
      }
    }
  });
  for (std::size_t spare = 0; spare < layout.spare_count(); ++spare) {
    if (with_tangent) tangent[layout.spare_place(spare)] += tangent[values + spare];
    const std::int64_t unknown = layout.spare_unknown(spare);
    if (unknown >= 0) residual[unknown] += spare_residual[spare];
  }
  Evaluation evaluation;
  for (const Evaluation& sum : sums) {
    evaluation.stored_energy += sum.stored_energy;
    evaluation.largest_b = std::max(evaluation.largest_b, sum.largest_b);
  }
  double work = 0;
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    const std::int64_t unknown = layout.unknown_of(static_cast<std::int32_t>(node));
    if (unknown < 0) continue;
    residual[unknown] -= load[unknown];
    work += load[unknown] * potentials[node];
  }
  evaluation.functional = evaluation.stored_energy - work;
  return evaluation;
}

}  // namespace sheet
