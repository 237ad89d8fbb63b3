/*
 * Works out, once per layout, where each element's node pairs go among the tangent's values.
 * PlaceElement finds each pair's entry in the symmetric pattern. SplitIntoParts cuts the elements
 * into spatial strips for assembly side by side, and gives a part its own spare copy of any value
 * that an earlier part already touches. Renumber remaps places, spare places and spare unknowns
 * when the unknowns are reordered. Assemble relies on each value or spare being written by one
 * part only.
 */
#include "solve/assembly_plan.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/fatal_exit.h"
#include "common/parallel_parts.h"
#include "solve/element_matrices.h"

namespace sheet {
namespace {

[[noreturn]] void FailTooLarge(std::size_t values) {
  FatalExit({"", 0, 0,
             "the system has " + std::to_string(values) +
                 " values to assemble, more than this solver places (2147483646)"});
}

}  // namespace

AssemblyPlan::AssemblyPlan(std::span<const PlanePoint> nodes,
                           std::span<const PlaneElement> elements,
                           const UnknownNumbering& numbering, const SymmetricPattern& pattern,
                           int parts)
    : pattern_values_(pattern.rows.size()) {
  // Places are 32-bit, and each spare takes one above the pattern's count, so the pattern must
  // stay below the type's limit.
  if (pattern_values_ >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    FailTooLarge(pattern_values_);
  }
  const std::size_t count = elements.size();
  const bool uniform =
      std::all_of(elements.begin(), elements.end(), [&](const PlaneElement& element) {
        return element.node_count == elements.front().node_count;
      });
  // When every element has one node count, the places sit at a fixed stride and need no start
  // table. Otherwise each element's start is the running sum of the pair counts before it.
  if (uniform) {
    uniform_pairs_ = count == 0 ? 0 : PairCount(elements.front().node_count);
  } else {
    place_starts_.resize(count + 1);
    place_starts_[0] = 0;
    for (std::size_t e = 0; e < count; ++e) {
      place_starts_[e + 1] = place_starts_[e] + PairCount(elements[e].node_count);
    }
  }
  places_.resize(place_start(count));
  if (numbering.has_ties()) pair_scales_.resize(places_.size());
  // Each element's places are its own: found in ranges of elements side by
  // side on the threads.
  const int ranges = count >= kPartsFrom ? kParts : 1;
  ForEachPart(ranges, [&](int range) {
    const std::size_t begin = count * static_cast<std::size_t>(range) / ranges;
    const std::size_t end = count * static_cast<std::size_t>(range + 1) / ranges;
    for (std::size_t e = begin; e < end; ++e) PlaceElement(elements[e], e, numbering, pattern);
  });
  SplitIntoParts(nodes, elements, numbering, parts);
}

void AssemblyPlan::PlaceElement(const PlaneElement& element, std::size_t e,
                                const UnknownNumbering& numbering,
                                const SymmetricPattern& pattern) {
  std::int32_t* place = places_.data() + place_start(e);
  signed char* scale = pair_scales_.empty() ? nullptr : pair_scales_.data() + place_start(e);
  for (int a = 0; a < element.node_count; ++a) {
    for (int b = a; b < element.node_count; ++b) {
      const std::int64_t ua = numbering.unknown_of(element.nodes[a]);
      const std::int64_t ub = numbering.unknown_of(element.nodes[b]);
      // The scale is the product of the two signs, doubled where distinct nodes share an unknown.
      // It is written before the held-node test, so scales stay aligned one to one with places.
      if (scale != nullptr) {
        const double sign =
            numbering.sign_of(element.nodes[a]) * numbering.sign_of(element.nodes[b]);
        *scale++ = static_cast<signed char>((a != b && ua == ub ? 2 : 1) * (sign < 0 ? -1 : 1));
      }
      if (ua < 0 || ub < 0) {
        *place++ = kNoPlace;
        continue;
      }
      // The pattern stores the upper triangle by column with sorted rows; lower_bound takes the
      // pair's entry to be present.
      const std::int64_t row = std::min(ua, ub), col = std::max(ua, ub);
      const auto first = pattern.rows.begin() + pattern.starts[col];
      const auto last = pattern.rows.begin() + pattern.starts[col + 1];
      *place++ =
          static_cast<std::int32_t>(std::lower_bound(first, last, row) - pattern.rows.begin());
    }
  }
}

void AssemblyPlan::Renumber(std::span<const std::int32_t> position,
                            std::span<const std::int32_t> new_place) {
  for (std::int64_t& unknown : spare_unknowns_) {
    if (unknown >= 0) unknown = position[static_cast<std::size_t>(unknown)];
  }
  const auto pattern_values = static_cast<std::int32_t>(pattern_values_);
  for (std::int32_t& place : places_) {
    // Places at or above the pattern's count index the spare tail, which keeps its order. Only the
    // pattern values that the spares copy, in spare_places_, move.
    if (place != kNoPlace && place < pattern_values)
      place = new_place[static_cast<std::size_t>(place)];
  }
  for (std::int32_t& place : spare_places_) place = new_place[static_cast<std::size_t>(place)];
}

void AssemblyPlan::SplitIntoParts(std::span<const PlanePoint> nodes,
                                  std::span<const PlaneElement> element_list,
                                  const UnknownNumbering& numbering, int parts) {
  const std::size_t elements = element_list.size();
  // Zero or fewer parts picks kParts for large models and one otherwise.
  if (parts <= 0) parts = elements >= kPartsFrom ? kParts : 1;
  parts = std::clamp(parts, 1, kMostParts);
  part_starts_.assign(static_cast<std::size_t>(parts) + 1, elements);
  part_starts_[0] = 0;
  if (parts == 1) return;

  // Strips across the model's longer side, of as many elements each, cut
  // where the elements' first nodes lie: only the elements along a cut share
  // values with another part (a mesher's element order can be far from
  // local, so parts by number would share a third of all values).
  double low_x = nodes[0].x, high_x = low_x, low_y = nodes[0].y, high_y = low_y;
  for (const PlanePoint& node : nodes) {
    low_x = std::min(low_x, node.x);
    high_x = std::max(high_x, node.x);
    low_y = std::min(low_y, node.y);
    high_y = std::max(high_y, node.y);
  }
  const bool across_x = high_x - low_x >= high_y - low_y;
  auto key = [&](std::size_t e) {
    const PlanePoint& node = nodes[static_cast<std::size_t>(element_list[e].nodes[0])];
    return across_x ? node.x : node.y;
  };
  std::vector<double> keys(elements);
  for (std::size_t e = 0; e < elements; ++e) keys[e] = key(e);
  std::vector<double> cuts(static_cast<std::size_t>(parts) - 1);
  for (int part = 1; part < parts; ++part) {
    const std::size_t at =
        elements * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
    std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(at), keys.end());
    // Each nth_element puts the at-th smallest key at position at. With ten distinct keys 0..9 and
    // three parts, at is 3, then 6, and the cuts are keys 3 and 6.
    cuts[static_cast<std::size_t>(part) - 1] = keys[at];
  }
  std::vector<double>().swap(keys);
  // Each element in the part of the first cut above its key, parts in
  // order, each in element order.
  auto part_of = [&](std::size_t e) {
    // upper_bound counts the cuts at or below the key, so a key equal to a cut goes above it. With
    // cuts 3 and 6, keys 0-2 fall in part 0, 3-5 in part 1 and 6-9 in part 2.
    return static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), key(e)) - cuts.begin());
  };
  std::vector<std::size_t> counts(static_cast<std::size_t>(parts) + 1, 0);
  // A counting sort: counts[p + 1] first holds part p's size, the running sums then give each
  // part's start, and placing advances them, keeping element order within a part.
  for (std::size_t e = 0; e < elements; ++e) ++counts[static_cast<std::size_t>(part_of(e)) + 1];
  for (int part = 0; part < parts; ++part) {
    counts[static_cast<std::size_t>(part) + 1] += counts[static_cast<std::size_t>(part)];
  }
  part_starts_ = counts;
  part_elements_.resize(elements);
  for (std::size_t e = 0; e < elements; ++e) {
    part_elements_[counts[static_cast<std::size_t>(part_of(e))]++] = static_cast<std::int32_t>(e);
  }

  const std::size_t values = pattern_values_;
  std::vector<std::int8_t> owner(values, -1);       // the first part to touch each value
  std::vector<std::int8_t> spare_part(values, -1);  // the last part given a spare for it
  std::vector<std::int32_t> spare_of(values);
  for (int part = 0; part < parts; ++part) {
    for (std::size_t at = part_start(part); at < part_start(part + 1); ++at) {
      const std::size_t e = part_element(at);
      const PlaneElement& element = element_list[e];
      std::int32_t* place = places_.data() + place_start(e);
      for (int pair = 0; pair < PairCount(element.node_count); ++pair) {
        const std::int32_t value = place[pair];
        if (value == kNoPlace) continue;
        // Only the owner writes the value itself.
        if (owner[value] < 0) owner[value] = static_cast<std::int8_t>(part);
        if (owner[value] == part) continue;
        // Any other part gets one spare per value, made the first time that part touches the value
        // and reused for its later elements; this works because parts come in order and spare_part
        // holds the last part served.
        if (spare_part[value] != part) {
          spare_part[value] = static_cast<std::int8_t>(part);
          if (values + spare_places_.size() >=
              static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            FailTooLarge(values + spare_places_.size());
          }
          spare_of[value] = static_cast<std::int32_t>(values + spare_places_.size());
          spare_places_.push_back(value);
          spare_unknowns_.push_back(-1);
        }
        // The element's place now points into the spare tail, so Assemble writes this part's copy
        // and folds it into the value afterwards.
        place[pair] = spare_of[value];
      }
      // A spare on a node's diagonal pair records the node's unknown, so this part's residual for
      // that unknown can be folded in too. Off-diagonal spares keep -1 and add no residual.
      for (int k = 0; k < element.node_count; ++k) {
        const std::int32_t value = place[DiagonalPair(k, element.node_count)];
        if (value >= static_cast<std::int32_t>(values)) {
          spare_unknowns_[static_cast<std::size_t>(value) - values] =
              numbering.unknown_of(element.nodes[k]);
        }
      }
    }
  }
}

}  // namespace sheet
