#include "solve/unknown_numbering.h"

namespace sheet {

UnknownNumbering::UnknownNumbering(const NodeConstraints& constraints)
    : unknown_of_node_(constraints.node_count(), -1) {
  for (std::size_t node = 0; node < unknown_of_node_.size(); ++node) {
    if (!constraints.held(static_cast<std::int32_t>(node))) {
      unknown_of_node_[node] = static_cast<std::int32_t>(count_++);
    }
  }
}

void UnknownNumbering::Renumber(std::span<const std::int32_t> position) {
  for (std::int32_t& unknown : unknown_of_node_) {
    if (unknown >= 0) unknown = position[static_cast<std::size_t>(unknown)];
  }
}

}  // namespace sheet
