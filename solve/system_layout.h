// The shape of the Newton system, built once: which nodes are unknowns (those
// not held at zero, numbered in node order), the pattern of the matrix's
// upper triangle, and where each element's tangent pairs go in its values,
// so that assembly adds into place without searching or allocating.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solve/node_elements.h"
#include "solve/solver_model.h"
#include "solve/sparse_cholesky.h"

namespace sheet {

class SystemLayout {
 public:
  // No place: a pair with a held node. Places are 32-bit (half the memory of
  // the largest array here): a system of more than 2^31 - 1 values fails.
  static constexpr std::int32_t kNoPlace = -1;

  SystemLayout(const SolverModel& model, const NodeElements& node_elements,
               const std::vector<unsigned char>& held);

  std::int64_t unknown_count() const { return pattern_.size; }
  // The unknown of each node; -1 for a held node.
  std::int64_t unknown_of(std::int32_t node) const { return unknown_of_node_[node]; }
  const SymmetricPattern& pattern() const { return pattern_; }
  // Element e's places in the values, in the pair order of element_matrices.h.
  std::span<const std::int32_t> places(std::size_t e) const {
    return {places_.data() + place_starts_[e], places_.data() + place_starts_[e + 1]};
  }

 private:
  std::vector<std::int64_t> unknown_of_node_;
  SymmetricPattern pattern_;
  std::vector<std::int64_t> place_starts_;
  std::vector<std::int32_t> places_;
};

}  // namespace sheet
