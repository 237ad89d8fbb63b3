// What holds each node's potential: nothing (the node is free, an unknown of
// the Newton system), or a condition that fixes it at zero (the outer
// boundary, the axis of an axisymmetric model, a node that no element uses).
// The unknowns are numbered from these (solve/unknown_numbering.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sheet {

class NodeConstraints {
 public:
  explicit NodeConstraints(std::size_t node_count = 0) : held_(node_count, 0) {}

  void Hold(std::int32_t node) { held_[static_cast<std::size_t>(node)] = 1; }
  bool held(std::int32_t node) const { return held_[static_cast<std::size_t>(node)] != 0; }
  std::size_t node_count() const { return held_.size(); }

 private:
  std::vector<unsigned char> held_;
};

}  // namespace sheet
