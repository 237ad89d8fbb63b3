#include "solve/system_layout.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/fatal_exit.h"

#include "solve/element_matrices.h"

namespace sheet {

SystemLayout::SystemLayout(const SolverModel& model, const NodeElements& node_elements,
                           const std::vector<unsigned char>& held)
    : unknown_of_node_(model.nodes.size(), -1) {
  std::int64_t unknowns = 0;
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    if (!held[node]) unknown_of_node_[node] = unknowns++;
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

  if (pattern_.rows.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    FatalExit({"", 0, 0,
               "the system has " + std::to_string(pattern_.rows.size()) +
                   " coupled pairs of nodes, more than this solver places (2147483647)"});
  }
  place_starts_.resize(model.elements.size() + 1);
  place_starts_[0] = 0;
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    place_starts_[e + 1] = place_starts_[e] + PairCount(model.elements[e].node_count);
  }
  places_.resize(static_cast<std::size_t>(place_starts_.back()));
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    const SolverElement& element = model.elements[e];
    std::int32_t* place = places_.data() + place_starts_[e];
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
}

}  // namespace sheet
