// Which elements each node belongs to, as one compressed table: the
// elements of node k are elements[starts[k]] up to elements[starts[k + 1]].
// The boundary search and the matrix's pattern both walk it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solve/solver_model.h"

namespace sheet {

class NodeElements {
 public:
  explicit NodeElements(const SolverModel& model);

  std::span<const std::int32_t> of(std::int32_t node) const {
    return {elements_.data() + starts_[node], elements_.data() + starts_[node + 1]};
  }

 private:
  std::vector<std::int64_t> starts_;
  std::vector<std::int32_t> elements_;
};

}  // namespace sheet
