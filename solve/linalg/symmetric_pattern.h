// The pattern of a sparse symmetric matrix: one of its triangles, by columns.
// The rows of column j are rows[starts[j]] up to rows[starts[j + 1]],
// rising; each <= j in the upper triangle, >= j in the lower. A matrix's
// values are stored beside it, one per entry, in the same order.
#pragma once

#include <cstdint>
#include <vector>

namespace sheet {

struct SymmetricPattern {
  std::int64_t size = 0;
  std::vector<std::int64_t> starts;
  std::vector<std::int64_t> rows;
  bool lower = false;
};

}  // namespace sheet
