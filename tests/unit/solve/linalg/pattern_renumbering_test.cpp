// A symmetric pattern renumbered into the lower triangle of the new order:
// the same pattern and value places as a plain sort of its entries gives.
#include "solve/linalg/pattern_renumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/unit/solve/linalg/grid_system.h"

namespace sheet {
namespace {

using testing::MakeGrid;

// The lower triangle of the matrix renumbered so that unknown k is the
// earlier order[k]; place[v] is where the earlier value v goes: the
// reference for RenumberIntoLower, by a plain sort of the entries.
SymmetricPattern RenumberedLower(const SymmetricPattern& upper,
                                 const std::vector<std::int64_t>& order,
                                 std::vector<std::int64_t>& place) {
  std::vector<std::int64_t> position(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) position[order[k]] = static_cast<std::int64_t>(k);
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> entries;  // column, row, value
  for (std::int64_t j = 0; j < upper.size; ++j) {
    for (std::int64_t k = upper.starts[j]; k < upper.starts[j + 1]; ++k) {
      const std::int64_t a = position[upper.rows[k]], b = position[j];
      entries.emplace_back(std::min(a, b), std::max(a, b), k);
    }
  }
  std::sort(entries.begin(), entries.end());
  SymmetricPattern lower{.size = upper.size, .starts = {}, .rows = {}, .lower = true};
  lower.starts.assign(static_cast<std::size_t>(upper.size) + 1, 0);
  place.resize(entries.size());
  for (const auto& [column, row, value] : entries) {
    ++lower.starts[static_cast<std::size_t>(column) + 1];
    place[value] = static_cast<std::int64_t>(lower.rows.size());
    lower.rows.push_back(row);
  }
  for (std::size_t j = 0; j < static_cast<std::size_t>(upper.size); ++j) {
    lower.starts[j + 1] += lower.starts[j];
  }
  return lower;
}

TEST(PatternRenumbering, IsTheLowerTriangleOfTheNewOrder) {
  const testing::GridSystem grid = MakeGrid(7, 5);
  const auto size = static_cast<std::size_t>(grid.pattern.size);
  std::vector<std::int64_t> order(size);
  for (std::size_t k = 0; k < size; ++k) order[k] = static_cast<std::int64_t>((k * 13 + 4) % size);
  std::vector<std::int32_t> position(size);
  for (std::size_t k = 0; k < size; ++k) {
    position[static_cast<std::size_t>(order[k])] = static_cast<std::int32_t>(k);
  }
  std::vector<std::int64_t> place;
  const SymmetricPattern expected = RenumberedLower(grid.pattern, order, place);
  const RenumberedPattern got = RenumberIntoLower(grid.pattern, position);
  EXPECT_TRUE(got.pattern.lower);
  EXPECT_EQ(got.pattern.size, expected.size);
  EXPECT_EQ(got.pattern.starts, expected.starts);
  EXPECT_EQ(got.pattern.rows, expected.rows);
  ASSERT_EQ(got.new_place.size(), place.size());
  for (std::size_t v = 0; v < place.size(); ++v) EXPECT_EQ(got.new_place[v], place[v]) << v;
}

}  // namespace
}  // namespace sheet
