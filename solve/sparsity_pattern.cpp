#include "solve/sparsity_pattern.h"

#include <algorithm>
#include <vector>

namespace sheet {

SymmetricPattern BuildSparsityPattern(std::span<const PlaneElement> elements,
                                      const NodeElements& node_elements,
                                      const UnknownNumbering& numbering) {
  const auto unknowns = static_cast<std::size_t>(numbering.count());
  SymmetricPattern pattern;
  pattern.size = numbering.count();
  // Column by column: the unknowns up to the column's own among the nodes of
  // the elements around its node. `seen` holds the last column that took
  // each unknown, so that each is taken once.
  pattern.starts.assign(unknowns + 1, 0);
  std::vector<std::int64_t> seen(unknowns, -1);
  std::vector<std::int64_t> column;
  for (std::size_t node = 0; node < numbering.node_count(); ++node) {
    const std::int64_t j = numbering.unknown_of(static_cast<std::int32_t>(node));
    if (j < 0) continue;
    column.clear();
    for (const std::int32_t e : node_elements.of(static_cast<std::int32_t>(node))) {
      const PlaneElement& element = elements[static_cast<std::size_t>(e)];
      for (int k = 0; k < element.node_count; ++k) {
        const std::int64_t i = numbering.unknown_of(element.nodes[k]);
        if (i < 0 || i > j || seen[i] == j) continue;
        seen[i] = j;
        column.push_back(i);
      }
    }
    std::sort(column.begin(), column.end());
    pattern.rows.insert(pattern.rows.end(), column.begin(), column.end());
    pattern.starts[j + 1] = static_cast<std::int64_t>(pattern.rows.size());
  }
  return pattern;
}

}  // namespace sheet
