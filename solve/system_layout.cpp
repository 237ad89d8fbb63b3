/*
 * Lays out the Newton system once. It builds which elements hold each node, numbers the unknowns
 * from the constraints, and builds the upper-triangle pattern and the assembly plan on that
 * numbering. Renumber later moves all three into an elimination order with the same position map.
 */
#include "solve/system_layout.h"

#include <utility>
#include <vector>

#include "fem/node_elements.h"
#include "solve/linalg/pattern_renumbering.h"
#include "solve/sparsity_pattern.h"

namespace sheet {

void SystemLayout::Renumber(std::span<const std::int64_t> order) {
  // Inverts order into position[old] = new. For example, order {2, 0, 1} gives position {1, 2, 0}.
  std::vector<std::int32_t> position(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    position[static_cast<std::size_t>(order[k])] = static_cast<std::int32_t>(k);
  }
  // The numbering, the pattern and the plan must all take the same position map, or assembly would
  // place values in the wrong entries.
  numbering.Renumber(position);
  RenumberedPattern renumbered = RenumberIntoLower(pattern, position);
  pattern = std::move(renumbered.pattern);
  plan.Renumber(position, renumbered.new_place);
}

SystemLayout LayOutSystem(const SolverModel& model, const NodeConstraints& constraints, int parts,
                          std::span<const std::int32_t> coupled) {
  // Which elements hold each node is wanted only here, and let go before the
  // factorisation, the largest part of the solve's memory.
  const NodeElements node_elements(model.nodes.size(), model.elements);
  UnknownNumbering numbering(constraints);
  SymmetricPattern pattern =
      BuildSparsityPattern(model.elements, node_elements, numbering, coupled);
  AssemblyPlan plan(model.nodes, model.elements, numbering, pattern, parts);
  return SystemLayout{std::move(numbering), std::move(pattern), std::move(plan)};
}

}  // namespace sheet
