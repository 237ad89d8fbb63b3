/*
 * Numbers the unknowns from resolved constraints in up to three passes. The first gives each free
 * root the next unknown in node order. The second, with ties, points every free node at its root's
 * unknown and records its sign. The third, with values, records the fixed nodes' potentials.
 */
#include "solve/unknown_numbering.h"

namespace sheet {

UnknownNumbering::UnknownNumbering(const NodeConstraints& constraints)
    : unknown_of_node_(constraints.node_count(), -1) {
  const std::size_t nodes = unknown_of_node_.size();
  for (std::size_t node = 0; node < nodes; ++node) {
    const auto n = static_cast<std::int32_t>(node);
    // Only a free node that is its own root gets an unknown, so roots_[u] is the node of unknown
    // u.
    if (!constraints.fixed(n) && constraints.root(n) == n) {
      unknown_of_node_[node] = static_cast<std::int32_t>(roots_.size());
      roots_.push_back(n);
    }
  }
  if (constraints.has_ties()) {
    // This needs a separate pass after all roots are numbered, because a node's root may come
    // later in node order.
    negative_.assign(nodes, 0);
    for (std::size_t node = 0; node < nodes; ++node) {
      const auto n = static_cast<std::int32_t>(node);
      // Fixed nodes keep -1.
      if (constraints.fixed(n)) continue;
      unknown_of_node_[node] = unknown_of_node_[static_cast<std::size_t>(constraints.root(n))];
      negative_[node] = constraints.sign(n) < 0 ? 1 : 0;
    }
  }
  if (constraints.has_values()) {
    values_.assign(nodes, 0.0);
    for (std::size_t node = 0; node < nodes; ++node) {
      const auto n = static_cast<std::int32_t>(node);
      // Only fixed nodes get a value; free nodes stay at 0.
      if (constraints.fixed(n)) values_[node] = constraints.value(n);
    }
  }
}

void UnknownNumbering::Renumber(std::span<const std::int32_t> position) {
  for (std::int32_t& unknown : unknown_of_node_) {
    // Fixed nodes keep -1; roots_ stays in its original order.
    if (unknown >= 0) unknown = position[static_cast<std::size_t>(unknown)];
  }
}

}  // namespace sheet
