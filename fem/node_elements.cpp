/*
 * Builds the node-to-element table in two passes: count each node's elements, turn the counts into
 * starts by a prefix sum, then fill each node's range through a cursor. Elements are visited by
 * rising index, so each node's list rises.
 */
#include "fem/node_elements.h"

namespace sheet {

NodeElements::NodeElements(std::size_t node_count, std::span<const PlaneElement> elements)
    : starts_(node_count + 1, 0) {
  for (const PlaneElement& element : elements) {
    for (int k = 0; k < element.node_count; ++k) ++starts_[element.nodes[k] + 1];
  }
  // Example: counts 2, 1, 3 become starts 0, 2, 3, 6.
  for (std::size_t node = 0; node < node_count; ++node) starts_[node + 1] += starts_[node];
  elements_.resize(static_cast<std::size_t>(starts_.back()));
  std::vector<std::int64_t> next(starts_.begin(), starts_.end() - 1);
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const PlaneElement& element = elements[e];
    for (int k = 0; k < element.node_count; ++k) {
      elements_[static_cast<std::size_t>(next[element.nodes[k]]++)] = static_cast<std::int32_t>(e);
    }
  }
}

}  // namespace sheet
