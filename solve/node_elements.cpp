/*
 * Builds the table in counting-sort fashion: count each node's elements, prefix-sum the counts
 * into starts_, then drop each element index into its node's next free slot, so each node lists
 * its elements in rising order.
 */
#include "solve/node_elements.h"

namespace sheet {

NodeElements::NodeElements(const SolverModel& model) : starts_(model.nodes.size() + 1, 0) {
  for (const SolverElement& element : model.elements) {
    for (int k = 0; k < element.node_count; ++k) ++starts_[element.nodes[k] + 1];
  }
  for (std::size_t node = 0; node < model.nodes.size(); ++node) starts_[node + 1] += starts_[node];
  elements_.resize(static_cast<std::size_t>(starts_.back()));
  std::vector<std::int64_t> next(starts_.begin(), starts_.end() - 1);
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    const SolverElement& element = model.elements[e];
    for (int k = 0; k < element.node_count; ++k) {
      elements_[static_cast<std::size_t>(next[element.nodes[k]]++)] = static_cast<std::int32_t>(e);
    }
  }
}

}  // namespace sheet
