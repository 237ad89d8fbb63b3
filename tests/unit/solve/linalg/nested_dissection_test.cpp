// The fill-reducing order by coordinates: every unknown once, whatever the
// points (some on top of each other), and a factor that fills less than a
// band's, as a true separator at each cut gives.
#include "solve/linalg/nested_dissection.h"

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

using testing::GridSystem;
using testing::MakeGrid;

TEST(NestedDissection, OrdersEveryUnknownOnce) {
  GridSystem grid = MakeGrid();
  // Points on top of each other too: half the grid folded onto the rest.
  for (auto& point : grid.points) point[0] = std::min(point[0], 29 - point[0]);
  const std::vector<std::int64_t> order = NestedDissection(grid.pattern, grid.points);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(grid.pattern.size));
  const std::set<std::int64_t> distinct(order.begin(), order.end());
  EXPECT_EQ(distinct.size(), order.size());
  EXPECT_EQ(*distinct.begin(), 0);
  EXPECT_EQ(*distinct.rbegin(), grid.pattern.size - 1);
}

// The entries of the Cholesky factor (diagonal included) when the unknowns
// are eliminated in `order`: each unknown's neighbours still to come become
// neighbours of each other.
std::size_t FactorEntries(const SymmetricPattern& pattern, const std::vector<std::int64_t>& order) {
  const auto size = static_cast<std::size_t>(pattern.size);
  std::vector<std::size_t> position(size);
  for (std::size_t k = 0; k < size; ++k) position[static_cast<std::size_t>(order[k])] = k;
  // By position: the later neighbours.
  std::vector<std::set<std::size_t>> later(size);
  for (std::size_t j = 0; j < size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const auto [a, b] =
          std::minmax(position[j], position[static_cast<std::size_t>(pattern.rows[k])]);
      if (a != b) later[a].insert(b);
    }
  }
  std::size_t entries = 0;
  for (std::size_t k = 0; k < size; ++k) {
    entries += 1 + later[k].size();
    if (later[k].empty()) continue;
    // The first of them takes the rest (the elimination tree's parent).
    const std::size_t parent = *later[k].begin();
    for (auto it = std::next(later[k].begin()); it != later[k].end(); ++it)
      later[parent].insert(*it);
  }
  return entries;
}

// Each cut's separator must part the two sides: an order whose "separators"
// leave couplings across them fills the factor like the band of a wide grid
// numbered row by row.
TEST(NestedDissection, FillsLessThanABand) {
  for (const auto& [nx, ny] : {std::pair{60, 60}, std::pair{120, 15}}) {
    SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
    const GridSystem grid = MakeGrid(nx, ny);
    std::vector<std::int64_t> band(static_cast<std::size_t>(grid.pattern.size));
    for (std::size_t k = 0; k < band.size(); ++k) band[k] = static_cast<std::int64_t>(k);
    const std::size_t band_entries = FactorEntries(grid.pattern, band);
    const std::size_t dissected =
        FactorEntries(grid.pattern, NestedDissection(grid.pattern, grid.points));
    std::printf("%d x %d: %zu entries in the band's order, %zu dissected\n", nx, ny, band_entries,
                dissected);
    EXPECT_LT(dissected, band_entries / 2);
  }
}

}  // namespace
}  // namespace sheet
