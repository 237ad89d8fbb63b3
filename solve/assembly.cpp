/*
 * Builds the Newton system from the elements. AssembleLoad spreads each coil element's current
 * into the unknowns. Assemble, at each iterate, zeroes the residual and the tangent, has each part
 * of the layout's plan add its elements' forces and pair values, folds into their values the
 * spares written by parts other than a value's owner, and subtracts the load. A node's force
 * reaches its unknown times the node's sign.
 */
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
      // A tied node's load goes to its root's unknown with the tie's sign; a held node's load is
      // dropped.
      if (unknown >= 0)
        load[unknown] += layout.numbering.sign_of(element.nodes[k]) * element_load[k];
    }
  }
  return load;
}

namespace {

// The elements of one part into the residual and the tangent's values.
// kConstrained: some node is tied to another or fixed at a value other than
// zero, so a node's potential is its unknown's times a sign, or a value; a
// model without either (every model without a boundary sheet) takes the
// plain path.
template <bool kConstrained>
void AssemblePart(const MagnetostaticProblem& problem, const SystemLayout& layout, int part,
                  std::span<const double> unknowns, std::span<double> residual,
                  std::span<double> tangent, std::span<double> spare_residual, Evaluation& sum) {
  const SolverModel& model = problem.model();
  const UnknownNumbering& numbering = layout.numbering;
  const AssemblyPlan& plan = layout.plan;
  const bool with_tangent = !tangent.empty();
  const auto values = static_cast<std::int32_t>(plan.pattern_value_count());
  ElementIntegrals integrals;
  double local[4];
  for (std::size_t at = plan.part_start(part); at < plan.part_start(part + 1); ++at) {
    const std::size_t e = plan.part_element(at);
    const PlaneElement& element = model.elements[e];
    for (int k = 0; k < element.node_count; ++k) {
      if constexpr (kConstrained) {
        local[k] = numbering.PotentialOf(element.nodes[k], unknowns);
      } else {
        // Without ties or values a node without an unknown is held at zero, and no sign is
        // applied.
        const std::int64_t unknown = numbering.unknown_of(element.nodes[k]);
        local[k] = unknown < 0 ? 0.0 : unknowns[static_cast<std::size_t>(unknown)];
      }
    }
    IntegrateElement(problem.corners(element), local, problem.law_of(element), model.axisymmetric,
                     with_tangent, integrals);
    sum.stored_energy += integrals.energy;
    sum.largest_b = std::max(sum.largest_b, integrals.largest_b);
    const std::span<const std::int32_t> places = plan.places(e);
    for (int k = 0; k < element.node_count; ++k) {
      const std::int32_t place = places[DiagonalPair(k, element.node_count)];
      if (place == AssemblyPlan::kNoPlace) continue;  // a fixed node
      double force = integrals.force[k];
      if constexpr (kConstrained) force *= numbering.sign_of(element.nodes[k]);
      // The node's diagonal place says who writes its residual. A pattern place is owned by this
      // part, so the force goes straight into the unknown. A spare place means another part owns
      // the value, so the force goes to this part's spare slot and is folded in after all parts
      // end; no two parts write one entry.
      if (place < values) {
        residual[numbering.unknown_of(element.nodes[k])] += force;
      } else {
        spare_residual[place - values] += force;
      }
    }
    if (!with_tangent) continue;
    if constexpr (kConstrained) {
      // With ties each pair's value is scaled by the product of its nodes' signs, and doubled
      // where two distinct nodes share one unknown, since the triangle holds that entry once for
      // both orders. With values alone there are no scales, and the plain loop below serves.
      if (plan.has_pair_scales()) {
        const std::span<const signed char> scales = plan.pair_scales(e);
        for (std::size_t pair = 0; pair < places.size(); ++pair) {
          if (places[pair] != AssemblyPlan::kNoPlace)
            tangent[places[pair]] += scales[pair] * integrals.tangent[pair];
        }
        continue;
      }
    }
    for (std::size_t pair = 0; pair < places.size(); ++pair) {
      if (places[pair] != AssemblyPlan::kNoPlace) tangent[places[pair]] += integrals.tangent[pair];
    }
  }
}

}  // namespace

Evaluation Assemble(const MagnetostaticProblem& problem, const SystemLayout& layout,
                    std::span<const double> unknowns, std::span<const double> load,
                    std::span<double> residual, std::span<double> tangent) {
  const UnknownNumbering& numbering = layout.numbering;
  const AssemblyPlan& plan = layout.plan;
  const bool with_tangent = !tangent.empty();
  const auto values = static_cast<std::int32_t>(plan.pattern_value_count());
  // Every part only adds, so both start at zero, the tangent's spare tail included.
  std::fill(residual.begin(), residual.end(), 0.0);
  std::fill(tangent.begin(), tangent.end(), 0.0);
  std::vector<double> spare_residual(plan.spare_count(), 0.0);
  std::vector<Evaluation> sums(static_cast<std::size_t>(plan.part_count()));
  const bool constrained = numbering.has_ties() || numbering.has_values();
  ForEachPart(plan.part_count(), [&](int part) {
    Evaluation& sum = sums[static_cast<std::size_t>(part)];
    if (constrained) {
      AssemblePart<true>(problem, layout, part, unknowns, residual, tangent, spare_residual, sum);
    } else {
      AssemblePart<false>(problem, layout, part, unknowns, residual, tangent, spare_residual, sum);
    }
  });
  for (std::size_t spare = 0; spare < plan.spare_count(); ++spare) {
    // A spare's tangent value sits after the pattern's, at values + spare, and joins the pattern
    // place it copies. Only spares on a node's diagonal carry an unknown, so the others add no
    // residual.
    if (with_tangent) tangent[plan.spare_place(spare)] += tangent[values + spare];
    const std::int64_t unknown = plan.spare_unknown(spare);
    if (unknown >= 0) residual[unknown] += spare_residual[spare];
  }
  Evaluation evaluation;
  for (const Evaluation& sum : sums) {
    evaluation.stored_energy += sum.stored_energy;
    evaluation.largest_b = std::max(evaluation.largest_b, sum.largest_b);
  }
  // The load's work, unknown by unknown in the order of their nodes.
  double work = 0;
  // A fixed order keeps the work's rounding the same however the parts ran.
  for (const std::int32_t node : numbering.roots()) {
    const std::int64_t unknown = numbering.unknown_of(node);
    residual[unknown] -= load[unknown];
    work += load[unknown] * unknowns[static_cast<std::size_t>(unknown)];
  }
  evaluation.functional = evaluation.stored_energy - work;
  return evaluation;
}

}  // namespace sheet
