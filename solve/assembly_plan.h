// Where each element's share of the Newton system goes, found once: each
// element's tangent pairs as places in the matrix's values (the scatter
// map), so that assembly adds into place without searching or allocating,
// and the parts the elements are assembled in.
//
// A large model's elements are assembled in parts, side by side on the
// processor's threads (a fixed number of parts, so that every machine sums
// alike). A value that elements of two parts add to belongs to the first
// part that touches it; the others add theirs into spare values past the
// pattern's (one a part and value), which assembly then adds to it, in part
// order. An element's diagonal pair says where its node's residual goes
// alike: a node's own unknown, or the spare beside that spare value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fem/planar_mesh.h"
#include "solve/linalg/symmetric_pattern.h"
#include "solve/unknown_numbering.h"

namespace sheet {

class AssemblyPlan {
 public:
  // No place: a pair with a held node. Places are 32-bit (half the memory of
  // the largest array here): a system of more than 2^31 - 1 values fails.
  static constexpr std::int32_t kNoPlace = -1;

  // `pattern` is the numbering's (solve/sparsity_pattern.h); `parts`: how
  // many parts to assemble in, 0: by the model's size.
  AssemblyPlan(std::span<const PlanePoint> nodes, std::span<const PlaneElement> elements,
               const UnknownNumbering& numbering, const SymmetricPattern& pattern, int parts = 0);

  // After the unknowns were renumbered, unknown u becoming position[u], and
  // the pattern's value k moved to new_place[k] (linalg/pattern_renumbering.h):
  // the places, the spares and their unknowns follow.
  void Renumber(std::span<const std::int32_t> position, std::span<const std::int32_t> new_place);

  // The values assembly fills: the pattern's, then the spares.
  std::size_t value_count() const { return pattern_values_ + spare_places_.size(); }
  std::size_t pattern_value_count() const { return pattern_values_; }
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
  // Element e's places in the values, in the pair order of element_matrices.h.
  std::span<const std::int32_t> places(std::size_t e) const {
    return {places_.data() + place_start(e), places_.data() + place_start(e + 1)};
  }
  // With tied nodes, what each pair's tangent value is multiplied by as it
  // is added: the product of its nodes' signs, twice that for two nodes of
  // one unknown (the pair stands for both of the symmetric matrix's
  // entries, which fall on one diagonal value). Empty without ties.
  bool has_pair_scales() const { return !pair_scales_.empty(); }
  std::span<const signed char> pair_scales(std::size_t e) const {
    return {pair_scales_.data() + place_start(e), pair_scales_.data() + place_start(e + 1)};
  }

 private:
  // Models of fewer elements are assembled in one part, on one thread.
  static constexpr std::size_t kPartsFrom = 65536;
  static constexpr int kParts = 8;
  static constexpr int kMostParts = 127;

  void PlaceElement(const PlaneElement& element, std::size_t e, const UnknownNumbering& numbering,
                    const SymmetricPattern& pattern);
  void SplitIntoParts(std::span<const PlanePoint> nodes, std::span<const PlaneElement> elements,
                      const UnknownNumbering& numbering, int parts);

  // Where element e's places start: e times the pairs of one element when
  // all elements have as many corners (their starts are not stored then).
  std::size_t place_start(std::size_t e) const {
    return place_starts_.empty() ? e * static_cast<std::size_t>(uniform_pairs_)
                                 : static_cast<std::size_t>(place_starts_[e]);
  }

  std::size_t pattern_values_ = 0;
  std::vector<signed char> pair_scales_;
  int uniform_pairs_ = 0;
  std::vector<std::int64_t> place_starts_;  // empty when uniform_pairs_ says
  std::vector<std::int32_t> places_;
  std::vector<std::size_t> part_starts_;
  std::vector<std::int32_t> part_elements_;  // empty: one part, in element order
  std::vector<std::int32_t> spare_places_;
  std::vector<std::int64_t> spare_unknowns_;
};

}  // namespace sheet
