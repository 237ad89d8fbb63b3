#include "solve/linalg/pattern_renumbering.h"

#include <algorithm>

namespace sheet {

RenumberedPattern RenumberIntoLower(const SymmetricPattern& pattern,
                                    std::span<const std::int32_t> position) {
  // Each value (a, b) with a <= b in the new numbering goes to column a, row
  // b. The values are first gathered by their new row, then dealt out to
  // their columns row by row, so that each column's rows come out rising.
  const auto size = static_cast<std::size_t>(pattern.size);
  const std::size_t values = pattern.rows.size();
  std::vector<std::int64_t> by_row_starts(size + 1, 0);
  std::vector<std::int64_t> starts(size + 1, 0);
  auto each_value = [&](auto&& take) {
    for (std::size_t j = 0; j < size; ++j) {
      for (auto k = static_cast<std::size_t>(pattern.starts[j]);
           k < static_cast<std::size_t>(pattern.starts[j + 1]); ++k) {
        const std::int32_t a = position[static_cast<std::size_t>(pattern.rows[k])];
        const std::int32_t b = position[j];
        take(k, std::min(a, b), std::max(a, b));
      }
    }
  };
  each_value([&](std::size_t, std::int32_t column, std::int32_t row) {
    ++by_row_starts[static_cast<std::size_t>(row) + 1];
    ++starts[static_cast<std::size_t>(column) + 1];
  });
  for (std::size_t k = 0; k < size; ++k) {
    by_row_starts[k + 1] += by_row_starts[k];
    starts[k + 1] += starts[k];
  }
  struct Waiting {
    std::int32_t column;
    std::int32_t value;  // its entry in the old pattern
  };
  std::vector<Waiting> by_row(values);
  {
    std::vector<std::int64_t> next(by_row_starts.begin(), by_row_starts.end() - 1);
    each_value([&](std::size_t k, std::int32_t column, std::int32_t row) {
      by_row[static_cast<std::size_t>(next[static_cast<std::size_t>(row)]++)] = {
          column, static_cast<std::int32_t>(k)};
    });
  }
  RenumberedPattern renumbered;
  renumbered.new_place.resize(values);
  std::vector<std::int64_t> rows(values);
  std::vector<std::int64_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t row = 0; row < size; ++row) {
    for (auto k = static_cast<std::size_t>(by_row_starts[row]);
         k < static_cast<std::size_t>(by_row_starts[row + 1]); ++k) {
      const auto slot =
          static_cast<std::size_t>(next[static_cast<std::size_t>(by_row[k].column)]++);
      rows[slot] = static_cast<std::int64_t>(row);
      renumbered.new_place[static_cast<std::size_t>(by_row[k].value)] =
          static_cast<std::int32_t>(slot);
    }
  }
  renumbered.pattern.size = pattern.size;
  renumbered.pattern.starts = std::move(starts);
  renumbered.pattern.rows = std::move(rows);
  renumbered.pattern.lower = true;
  return renumbered;
}

}  // namespace sheet
