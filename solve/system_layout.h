// The shape of the Newton system, built once: which nodes are unknowns (those
// not held at zero, numbered in node order, or renumbered once in the order
// the factorisation eliminates them), the pattern of the matrix's upper
// triangle (its lower one once renumbered), and where each element's tangent
// pairs go in its values, so that assembly adds into place without searching
// or allocating.
//
// A large model's elements are assembled in parts, side by side on the
// processor's threads (a fixed number of parts, so that every machine sums
// alike). A value that elements of two parts add to belongs to the first
// part that touches it; the others add theirs into spare values past the
// pattern's (one a part and value), which assembly then adds to it, in part
// order. An element's diagonal pair says where its node's residual goes
// alike: a node's own unknown, or the spare beside that spare value.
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

  // `parts`: how many parts to assemble in; 0: by the model's size.
  SystemLayout(const SolverModel& model, const NodeElements& node_elements,
               const std::vector<unsigned char>& held, int parts = 0);

  // Renumbers the unknowns so that the new unknown k is the earlier
  // order[k], the pattern becoming the lower triangle in the new numbering;
  // the elements' places, the spares and the parts follow, so that assembly
  // fills the same values in their new places.
  void Renumber(std::span<const std::int64_t> order);

  std::int64_t unknown_count() const { return pattern_.size; }
  // The values assembly fills: the pattern's, then the spares.
  std::size_t value_count() const { return pattern_.rows.size() + spare_places_.size(); }
  std::size_t spare_count() const { return spare_places_.size(); }
  // The value a spare adds to, and the unknown whose residual it carries
  // (-1 for a pair of two nodes).
  std::int32_t spare_place(std::size_t spare) const { return spare_places_[spare]; }
  std::int64_t spare_unknown(std::size_t spare) const { return spare_unknowns_[spare]; }
  int part_count() const { return static_cast<int>(part_starts_.size()) - 1; }
  // The elements of part p: part_element(k) for k from part_start(p) up to
  // part_start(p + 1).
  std::size_t part_start(int part) const { return part_starts_[static_cast<std::size_t>(part)]; }
  std::size_t part_element(std::size_t k) const {
    return part_elements_.empty() ? k : static_cast<std::size_t>(part_elements_[k]);
  }
  // The unknown of each node; -1 for a held node.
  std::int64_t unknown_of(std::int32_t node) const { return unknown_of_node_[node]; }
  const SymmetricPattern& pattern() const { return pattern_; }
  // Element e's places in the values, in the pair order of element_matrices.h.
  std::span<const std::int32_t> places(std::size_t e) const {
    return {places_.data() + place_start(e), places_.data() + place_start(e + 1)};
  }

 private:
  // Models of fewer elements are assembled in one part, on one thread.
  static constexpr std::size_t kPartsFrom = 65536;
  static constexpr int kParts = 8;
  static constexpr int kMostParts = 127;

  void PlaceElement(const SolverElement& element, std::size_t e);
  void SplitIntoParts(const SolverModel& model, int parts);

  // Where element e's places start: e times the pairs of one element when
  // all elements have as many corners (their starts are not stored then).
  std::size_t place_start(std::size_t e) const {
    return place_starts_.empty() ? e * static_cast<std::size_t>(uniform_pairs_)
                                 : static_cast<std::size_t>(place_starts_[e]);
  }

  std::vector<std::int32_t> unknown_of_node_;  // fewer unknowns than nodes, which fit 32 bits
  SymmetricPattern pattern_;
  int uniform_pairs_ = 0;
  std::vector<std::int64_t> place_starts_;  // empty when uniform_pairs_ says
  std::vector<std::int32_t> places_;
  std::vector<std::size_t> part_starts_;
  std::vector<std::int32_t> part_elements_;  // empty: one part, in element order
  std::vector<std::int32_t> spare_places_;
  std::vector<std::int64_t> spare_unknowns_;
};

}  // namespace sheet
