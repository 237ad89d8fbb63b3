// Which elements each node belongs to, as one compressed table: the
// elements of node k are elements[starts[k]] up to elements[starts[k + 1]],
// rising. The boundary's sides, the matrix's pattern and the summary's
// sharing of nodes between regions all walk it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fem/planar_mesh.h"

namespace sheet {

class NodeElements {
 public:
  // Every element's nodes lie in 0 to node_count - 1.
  NodeElements(std::size_t node_count, std::span<const PlaneElement> elements);

  std::span<const std::int32_t> of(std::int32_t node) const {
    return {elements_.data() + starts_[node], elements_.data() + starts_[node + 1]};
  }

 private:
  std::vector<std::int64_t> starts_;
  std::vector<std::int32_t> elements_;
};

}  // namespace sheet
