#include "solve/system_layout.h"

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

SystemLayout::SystemLayout(const SolverModel& model, const NodeElements& node_elements,
                           const std::vector<unsigned char>& held, int parts)
    : unknown_of_node_(model.nodes.size(), -1) {
  std::int64_t unknowns = 0;
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    if (!held[node]) unknown_of_node_[node] = static_cast<std::int32_t>(unknowns++);
  }
  pattern_.size = unknowns;

  // Column by column: the unknowns up to the column's own among the nodes of
  // the elements around its node. `seen` holds the last column that took
  // each unknown, so that each is taken once.
  pattern_.starts.assign(static_cast<std::size_t>(unknowns) + 1, 0);
  std::vector<std::int64_t> seen(static_cast<std::size_t>(unknowns), -1);
  std::vector<std::int64_t> column;
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    const std::int64_t j = unknown_of_node_[node];
    if (j < 0) continue;
    column.clear();
    for (const std::int32_t e : node_elements.of(static_cast<std::int32_t>(node))) {
      const SolverElement& element = model.elements[e];
      for (int k = 0; k < element.node_count; ++k) {
        const std::int64_t i = unknown_of_node_[element.nodes[k]];
        if (i < 0 || i > j || seen[i] == j) continue;
        seen[i] = j;
        column.push_back(i);
      }
    }
    std::sort(column.begin(), column.end());
    pattern_.rows.insert(pattern_.rows.end(), column.begin(), column.end());
    pattern_.starts[j + 1] = static_cast<std::int64_t>(pattern_.rows.size());
  }

  if (pattern_.rows.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    FailTooLarge(pattern_.rows.size());
  }
  const std::size_t elements = model.elements.size();
  const bool uniform =
      std::all_of(model.elements.begin(), model.elements.end(), [&](const SolverElement& element) {
        return element.node_count == model.elements.front().node_count;
      });
  if (uniform) {
    uniform_pairs_ = elements == 0 ? 0 : PairCount(model.elements.front().node_count);
  } else {
    place_starts_.resize(elements + 1);
    place_starts_[0] = 0;
    for (std::size_t e = 0; e < elements; ++e) {
      place_starts_[e + 1] = place_starts_[e] + PairCount(model.elements[e].node_count);
    }
  }
  places_.resize(place_start(elements));
  // Each element's places are its own: found in ranges of elements side by
  // side on the threads.
  const int ranges = elements >= kPartsFrom ? kParts : 1;
  ForEachPart(ranges, [&](int range) {
    const std::size_t begin = elements * static_cast<std::size_t>(range) / ranges;
    const std::size_t end = elements * static_cast<std::size_t>(range + 1) / ranges;
    for (std::size_t e = begin; e < end; ++e) PlaceElement(model.elements[e], e);
  });
  SplitIntoParts(model, parts);
}

void SystemLayout::PlaceElement(const SolverElement& element, std::size_t e) {
  std::int32_t* place = places_.data() + place_start(e);
  for (int a = 0; a < element.node_count; ++a) {
    for (int b = a; b < element.node_count; ++b) {
      const std::int64_t ua = unknown_of_node_[element.nodes[a]];
      const std::int64_t ub = unknown_of_node_[element.nodes[b]];
      if (ua < 0 || ub < 0) {
        *place++ = kNoPlace;
        continue;
      }
      const std::int64_t row = std::min(ua, ub), col = std::max(ua, ub);
      const auto first = pattern_.rows.begin() + pattern_.starts[col];
      const auto last = pattern_.rows.begin() + pattern_.starts[col + 1];
      *place++ =
          static_cast<std::int32_t>(std::lower_bound(first, last, row) - pattern_.rows.begin());
    }
  }
}

void SystemLayout::Renumber(std::span<const std::int64_t> order) {
  const auto size = static_cast<std::size_t>(pattern_.size);
  std::vector<std::int32_t> position(size);
  for (std::size_t k = 0; k < size; ++k) position[order[k]] = static_cast<std::int32_t>(k);
  for (std::int32_t& unknown : unknown_of_node_) {
    if (unknown >= 0) unknown = position[unknown];
  }
  for (std::int64_t& unknown : spare_unknowns_) {
    if (unknown >= 0) unknown = position[unknown];
  }

  // Each value (a, b) with a <= b in the new numbering goes to column a, row
  // b. The values are first gathered by their new row, then dealt out to
  // their columns row by row, so that each column's rows come out rising.
  const std::size_t values = pattern_.rows.size();
  std::vector<std::int64_t> by_row_starts(size + 1, 0);
  std::vector<std::int64_t> starts(size + 1, 0);
  auto each_value = [&](auto&& take) {
    for (std::size_t j = 0; j < size; ++j) {
      for (auto k = static_cast<std::size_t>(pattern_.starts[j]);
           k < static_cast<std::size_t>(pattern_.starts[j + 1]); ++k) {
        const std::int32_t a = position[static_cast<std::size_t>(pattern_.rows[k])];
        const std::int32_t b = position[j];
        take(k, std::min(a, b), std::max(a, b));
      }
    }
  };
  each_value([&](std::size_t, std::int32_t column, std::int32_t row) {
    ++by_row_starts[static_cast<std::size_t>(row) + 1];
    ++starts[static_cast<std::size_t>(column) + 1];
  });
  for (std::size_t k = 0; k < size; ++k) {
    by_row_starts[k + 1] += by_row_starts[k];
    starts[k + 1] += starts[k];
  }
  struct Waiting {
    std::int32_t column;
    std::int32_t value;  // its place in the earlier numbering
  };
  std::vector<Waiting> by_row(values);
  {
    std::vector<std::int64_t> next(by_row_starts.begin(), by_row_starts.end() - 1);
    each_value([&](std::size_t k, std::int32_t column, std::int32_t row) {
      by_row[static_cast<std::size_t>(next[static_cast<std::size_t>(row)]++)] = {
          column, static_cast<std::int32_t>(k)};
    });
  }
  std::vector<std::int32_t> new_place(values);
  std::vector<std::int64_t> rows(values);
  std::vector<std::int64_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t row = 0; row < size; ++row) {
    for (auto k = static_cast<std::size_t>(by_row_starts[row]);
         k < static_cast<std::size_t>(by_row_starts[row + 1]); ++k) {
      const auto slot =
          static_cast<std::size_t>(next[static_cast<std::size_t>(by_row[k].column)]++);
      rows[slot] = static_cast<std::int64_t>(row);
      new_place[static_cast<std::size_t>(by_row[k].value)] = static_cast<std::int32_t>(slot);
    }
  }
  pattern_.starts = std::move(starts);
  pattern_.rows = std::move(rows);
  pattern_.lower = true;

  const auto pattern_values = static_cast<std::int32_t>(values);
  for (std::int32_t& place : places_) {
    if (place != kNoPlace && place < pattern_values)
      place = new_place[static_cast<std::size_t>(place)];
  }
  for (std::int32_t& place : spare_places_) place = new_place[static_cast<std::size_t>(place)];
}

void SystemLayout::SplitIntoParts(const SolverModel& model, int parts) {
  const std::size_t elements = model.elements.size();
  if (parts <= 0) parts = elements >= kPartsFrom ? kParts : 1;
  parts = std::clamp(parts, 1, kMostParts);
  part_starts_.assign(static_cast<std::size_t>(parts) + 1, elements);
  part_starts_[0] = 0;
  if (parts == 1) return;

  // Strips across the model's longer side, of as many elements each, cut
  // where the elements' first nodes lie: only the elements along a cut share
  // values with another part (a mesher's element order can be far from
  // local, so parts by number would share a third of all values).
  double low_x = model.nodes[0].x, high_x = low_x, low_y = model.nodes[0].y, high_y = low_y;
  for (const SolverNode& node : model.nodes) {
    low_x = std::min(low_x, node.x);
    high_x = std::max(high_x, node.x);
    low_y = std::min(low_y, node.y);
    high_y = std::max(high_y, node.y);
  }
  const bool across_x = high_x - low_x >= high_y - low_y;
  auto key = [&](std::size_t e) {
    const SolverNode& node = model.nodes[model.elements[e].nodes[0]];
    return across_x ? node.x : node.y;
  };
  std::vector<double> keys(elements);
  for (std::size_t e = 0; e < elements; ++e) keys[e] = key(e);
  std::vector<double> cuts(static_cast<std::size_t>(parts) - 1);
  for (int part = 1; part < parts; ++part) {
    const std::size_t at =
        elements * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
    std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(at), keys.end());
    cuts[static_cast<std::size_t>(part) - 1] = keys[at];
  }
  std::vector<double>().swap(keys);
  // Each element in the part of the first cut above its key, parts in
  // order, each in element order.
  auto part_of = [&](std::size_t e) {
    return static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), key(e)) - cuts.begin());
  };
  std::vector<std::size_t> counts(static_cast<std::size_t>(parts) + 1, 0);
  for (std::size_t e = 0; e < elements; ++e) ++counts[static_cast<std::size_t>(part_of(e)) + 1];
  for (int part = 0; part < parts; ++part) {
    counts[static_cast<std::size_t>(part) + 1] += counts[static_cast<std::size_t>(part)];
  }
  part_starts_ = counts;
  part_elements_.resize(elements);
  for (std::size_t e = 0; e < elements; ++e) {
    part_elements_[counts[static_cast<std::size_t>(part_of(e))]++] = static_cast<std::int32_t>(e);
  }

  const std::size_t values = pattern_.rows.size();
  std::vector<std::int8_t> owner(values, -1);       // the first part to touch each value
  std::vector<std::int8_t> spare_part(values, -1);  // the last part given a spare for it
  std::vector<std::int32_t> spare_of(values);
  for (int part = 0; part < parts; ++part) {
    for (std::size_t at = part_start(part); at < part_start(part + 1); ++at) {
      const std::size_t e = part_element(at);
      const SolverElement& element = model.elements[e];
      std::int32_t* place = places_.data() + place_start(e);
      for (int pair = 0; pair < PairCount(element.node_count); ++pair) {
        const std::int32_t value = place[pair];
        if (value == kNoPlace) continue;
        if (owner[value] < 0) owner[value] = static_cast<std::int8_t>(part);
        if (owner[value] == part) continue;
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
        place[pair] = spare_of[value];
      }
      for (int k = 0; k < element.node_count; ++k) {
        const std::int32_t value = place[DiagonalPair(k, element.node_count)];
        if (value >= static_cast<std::int32_t>(values)) {
          spare_unknowns_[static_cast<std::size_t>(value) - values] =
              unknown_of_node_[element.nodes[k]];
        }
      }
    }
  }
}

}  // namespace sheet
