// The unknowns of the Newton system: one per free node that is its own root
// (solve/node_constraints.h), numbered in node order, or renumbered once into
// the order in which the factorisation eliminates them. A node tied to
// another shares its root's unknown with a sign; a fixed node has none, and
// its value instead. Fewer unknowns than nodes, which fit 32 bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solve/node_constraints.h"

namespace sheet {

class UnknownNumbering {
 public:
  // The constraints must be resolved.
  explicit UnknownNumbering(const NodeConstraints& constraints);

  std::int64_t count() const { return static_cast<std::int64_t>(roots_.size()); }
  // The unknown of a node; -1 for a fixed node.
  std::int64_t unknown_of(std::int32_t node) const {
    return unknown_of_node_[static_cast<std::size_t>(node)];
  }
  // The node's potential is sign_of(node) times its unknown's.
  bool has_ties() const { return !negative_.empty(); }
  double sign_of(std::int32_t node) const {
    return negative_.empty() || negative_[static_cast<std::size_t>(node)] == 0 ? 1.0 : -1.0;
  }
  // A fixed node's potential.
  double value_of(std::int32_t node) const {
    return values_.empty() ? 0.0 : values_[static_cast<std::size_t>(node)];
  }
  bool has_values() const { return !values_.empty(); }
  std::size_t node_count() const { return unknown_of_node_.size(); }
  // The node each unknown was numbered from, in node order (not renumbered).
  std::span<const std::int32_t> roots() const { return roots_; }

  // The potential of a node, given the unknowns'.
  double PotentialOf(std::int32_t node, std::span<const double> unknowns) const {
    const std::int64_t unknown = unknown_of(node);
    return unknown < 0 ? value_of(node)
                       : sign_of(node) * unknowns[static_cast<std::size_t>(unknown)];
  }

  // Unknown u becomes position[u].
  void Renumber(std::span<const std::int32_t> position);

 private:
  std::vector<std::int32_t> unknown_of_node_;
  std::vector<std::int32_t> roots_;
  std::vector<unsigned char> negative_;  // with ties only
  std::vector<double> values_;           // when a fixed value is not zero
};

}  // namespace sheet
