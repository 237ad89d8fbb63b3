/*
 * Builds the upper triangle of the Newton matrix's pattern, one column per unknown, in the
 * numbering's current order. When nodes are tied, it first groups the nodes of each unknown into
 * offset lists, so that a column can visit every node that shares its unknown. For each column,
 * gather walks the elements around each of the column's nodes, and for a coupled node every
 * coupled node as well. take keeps each unknown not above the column's own, once only. The
 * column's rows are sorted and appended, and starts records where each column ends.
 */
#include "solve/sparsity_pattern.h"

#include <algorithm>
#include <vector>

namespace sheet {

SymmetricPattern BuildSparsityPattern(std::span<const PlaneElement> elements,
                                      const NodeElements& node_elements,
                                      const UnknownNumbering& numbering,
                                      std::span<const std::int32_t> coupled) {
  const auto unknowns = static_cast<std::size_t>(numbering.count());
  SymmetricPattern pattern;
  pattern.size = numbering.count();
  // The nodes of each unknown: its root's alone, unless nodes are tied to it.
  std::vector<std::int64_t> node_starts;
  std::vector<std::int32_t> tied_nodes;
  if (numbering.has_ties()) {
    // A counting sort: node_starts[j + 1] first counts the nodes of unknown j, and the prefix sum
    // turns these counts into offsets. For example, unknown 0 on nodes 3 and 7 and unknown 1 on
    // node 5 give the counts {0, 2, 1}, the offsets {0, 2, 3} and tied_nodes {3, 7, 5}.
    node_starts.assign(unknowns + 1, 0);
    for (std::size_t node = 0; node < numbering.node_count(); ++node) {
      const std::int64_t j = numbering.unknown_of(static_cast<std::int32_t>(node));
      // Fixed nodes have the unknown -1 and take no slot.
      if (j >= 0) ++node_starts[static_cast<std::size_t>(j) + 1];
    }
    for (std::size_t j = 0; j < unknowns; ++j) node_starts[j + 1] += node_starts[j];
    tied_nodes.resize(static_cast<std::size_t>(node_starts[unknowns]));
    // next starts at each unknown's first slot and moves on as nodes are placed, so each unknown's
    // nodes lie in ascending node order.
    std::vector<std::int64_t> next(node_starts.begin(), node_starts.end() - 1);
    for (std::size_t node = 0; node < numbering.node_count(); ++node) {
      const std::int64_t j = numbering.unknown_of(static_cast<std::int32_t>(node));
      if (j >= 0) tied_nodes[static_cast<std::size_t>(next[j]++)] = static_cast<std::int32_t>(node);
    }
  }
  // Column by column: the unknowns up to the column's own among the nodes of
  // the elements around its nodes. `seen` holds the last column that took
  // each unknown, so that each is taken once.
  pattern.starts.assign(unknowns + 1, 0);
  // No column index is -1, so the first take of any unknown always succeeds.
  std::vector<std::int64_t> seen(unknowns, -1);
  std::vector<std::int64_t> column;
  // Sized only when there are coupled nodes; gather checks for empty before indexing it.
  std::vector<unsigned char> is_coupled(coupled.empty() ? 0 : numbering.node_count(), 0);
  for (const std::int32_t node : coupled) is_coupled[static_cast<std::size_t>(node)] = 1;
  auto take = [&](std::int32_t node, std::int64_t j) {
    const std::int64_t i = numbering.unknown_of(node);
    // Skips fixed nodes. i > j drops entries below the diagonal and keeps the diagonal itself.
    // seen[i] == j drops a repeat within this column.
    if (i < 0 || i > j || seen[i] == j) return;
    seen[i] = j;
    column.push_back(i);
  };
  auto gather = [&](std::int32_t node, std::int64_t j) {
    if (!is_coupled.empty() && is_coupled[static_cast<std::size_t>(node)]) {
      // A coupled node makes every coupled node a neighbour, itself included.
      for (const std::int32_t other : coupled) take(other, j);
    }
    for (const std::int32_t e : node_elements.of(node)) {
      const PlaneElement& element = elements[static_cast<std::size_t>(e)];
      for (int k = 0; k < element.node_count; ++k) take(element.nodes[k], j);
    }
  };
  for (std::size_t u = 0; u < unknowns; ++u) {
    const std::int32_t root = numbering.roots()[u];
    // With the numbering as its constructor makes it, root u's unknown is u, so columns fill in
    // increasing j and starts stays a running end offset.
    const std::int64_t j = numbering.unknown_of(root);
    column.clear();
    // Without ties, the root is the unknown's only node.
    if (node_starts.empty()) {
      gather(root, j);
    } else {
      for (auto k = node_starts[u]; k < node_starts[u + 1]; ++k) {
        gather(tied_nodes[static_cast<std::size_t>(k)], j);
      }
    }
    // All rows are at most j, so after sorting the diagonal comes last in its column.
    std::sort(column.begin(), column.end());
    pattern.rows.insert(pattern.rows.end(), column.begin(), column.end());
    // starts[0] stays 0; starts[j + 1] is one past column j's last row.
    pattern.starts[j + 1] = static_cast<std::int64_t>(pattern.rows.size());
  }
  return pattern;
}

}  // namespace sheet
