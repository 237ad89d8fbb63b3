// The unknowns of the Newton system: one per free node (solve/node_constraints.h),
// numbered in node order, or renumbered once into the order in which the
// factorisation eliminates them. Fewer unknowns than nodes, which fit 32 bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solve/node_constraints.h"

namespace sheet {

class UnknownNumbering {
 public:
  explicit UnknownNumbering(const NodeConstraints& constraints);

  std::int64_t count() const { return count_; }
  // The unknown of a node; -1 for a held node.
  std::int64_t unknown_of(std::int32_t node) const {
    return unknown_of_node_[static_cast<std::size_t>(node)];
  }
  std::size_t node_count() const { return unknown_of_node_.size(); }

  // Unknown u becomes position[u].
  void Renumber(std::span<const std::int32_t> position);

 private:
  std::vector<std::int32_t> unknown_of_node_;
  std::int64_t count_ = 0;
};

}  // namespace sheet
