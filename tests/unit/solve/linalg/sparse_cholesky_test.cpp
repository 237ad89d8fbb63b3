// The factorisations behind SparseCholesky, each in its own order and in
// the nested-dissection order: one analysis, then factorisations of new
// values on it, each solve checked by its residual; a matrix that is not
// positive definite is reported, not solved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "solve/nested_dissection.h"
#include "solve/sparse_cholesky.h"

namespace sheet {
namespace {

// An nx x ny grid's nine-point couplings as the upper triangle, and where
// its points lie.
struct GridSystem {
  SymmetricPattern pattern;
  std::vector<std::array<double, 2>> points;
};

GridSystem MakeGrid(int nx = 30, int ny = 20) {
  GridSystem grid;
  grid.pattern.size = nx * ny;
  grid.pattern.starts.push_back(0);
  for (int j = 0; j < nx * ny; ++j) {
    const int jx = j % nx, jy = j / nx;
    grid.points.push_back({jx * 1.0, jy * 1.0});
    for (int i = 0; i <= j; ++i) {
      if (std::abs(i % nx - jx) <= 1 && std::abs(i / nx - jy) <= 1) grid.pattern.rows.push_back(i);
    }
    grid.pattern.starts.push_back(static_cast<std::int64_t>(grid.pattern.rows.size()));
  }
  return grid;
}

// Random values on the pattern, made positive definite by a dominant
// diagonal.
std::vector<double> RandomValues(const SymmetricPattern& pattern, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1, 1);
  std::vector<double> values(pattern.rows.size());
  for (std::int64_t j = 0; j < pattern.size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      values[k] = pattern.rows[k] == j ? 10 + uniform(random) : uniform(random);
    }
  }
  return values;
}

double ResidualSize(const SymmetricPattern& pattern, const std::vector<double>& values,
                    const std::vector<double>& x, const std::vector<double>& b) {
  std::vector<double> product(b.size(), 0.0);
  for (std::int64_t j = 0; j < pattern.size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const std::int64_t i = pattern.rows[k];
      product[i] += values[k] * x[j];
      if (i != j) product[j] += values[k] * x[i];
    }
  }
  double size = 0;
  for (std::size_t k = 0; k < b.size(); ++k) size = std::max(size, std::fabs(product[k] - b[k]));
  return size;
}

// Factorises `values` on the analysed pattern and solves for a right side
// of the seed's, checked by its residual.
void ExpectSolved(SparseCholesky& cholesky, const SymmetricPattern& pattern,
                  const std::vector<double>& values, unsigned seed) {
  ASSERT_TRUE(cholesky.Factorise(values.data()));
  std::vector<double> b(static_cast<std::size_t>(pattern.size));
  for (std::size_t k = 0; k < b.size(); ++k) b[k] = std::sin(1.0 + k * seed);
  std::vector<double> x(b.size());
  cholesky.Solve(b.data(), x.data());
  EXPECT_LT(ResidualSize(pattern, values, x, b), 1e-12);
}

TEST(SolveSparseCholesky, SolvesInEachOrderAfterOneAnalysis) {
  const GridSystem grid = MakeGrid();
  const std::vector<std::int64_t> dissection = NestedDissection(grid.pattern, grid.points);
  std::vector<SparseBackend> backends = {SparseBackend::eigen};
  if (HaveCholmod()) backends.push_back(SparseBackend::cholmod);
  for (const SparseBackend backend : backends) {
    for (const bool ordered : {false, true}) {
      const std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(backend);
      SCOPED_TRACE(std::string(cholesky->name()) + (ordered ? ", nested dissection" : ""));
      cholesky->Analyse(grid.pattern, ordered ? dissection : std::vector<std::int64_t>{});
      for (unsigned seed = 1; seed <= 3; ++seed) {
        ExpectSolved(*cholesky, grid.pattern, RandomValues(grid.pattern, seed), seed);
      }
      // Column 7's diagonal (its last entry) made negative.
      std::vector<double> values = RandomValues(grid.pattern, 4);
      values[grid.pattern.starts[8] - 1] = -5;
      EXPECT_FALSE(cholesky->Factorise(values.data()));
    }
  }
}

// The lower triangle of the matrix renumbered so that unknown k is the
// earlier order[k]; place[v] is where the earlier value v goes.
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

// A backend that takes the values in its elimination order solves the same
// system as in the order it was given.
TEST(SolveSparseCholesky, TakesTheValuesInItsEliminationOrder) {
  const GridSystem grid = MakeGrid();
  const std::vector<std::int64_t> dissection = NestedDissection(grid.pattern, grid.points);
  std::vector<SparseBackend> backends = {SparseBackend::eigen};
  if (HaveCholmod()) backends.push_back(SparseBackend::cholmod);
  for (const SparseBackend backend : backends) {
    const std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(backend);
    SCOPED_TRACE(cholesky->name());
    cholesky->Analyse(grid.pattern, dissection);
    const std::vector<std::int64_t> order = cholesky->EliminationOrder();
    if (order.empty()) continue;  // this backend permutes the values itself
    ASSERT_EQ(std::set<std::int64_t>(order.begin(), order.end()).size(),
              static_cast<std::size_t>(grid.pattern.size));
    std::vector<std::int64_t> place;
    const SymmetricPattern lower = RenumberedLower(grid.pattern, order, place);
    cholesky->TakeEliminationOrder(lower);
    auto renumbered = [&](const std::vector<double>& values) {
      std::vector<double> moved(values.size());
      for (std::size_t v = 0; v < values.size(); ++v) moved[place[v]] = values[v];
      return moved;
    };
    for (unsigned seed = 1; seed <= 2; ++seed) {
      ExpectSolved(*cholesky, lower, renumbered(RandomValues(grid.pattern, seed)), seed);
    }
    std::vector<double> values = RandomValues(grid.pattern, 4);
    values[grid.pattern.starts[8] - 1] = -5;
    EXPECT_FALSE(cholesky->Factorise(renumbered(values).data()));
  }
}

TEST(SolveSparseCholesky, NestedDissectionOrdersEveryUnknownOnce) {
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
TEST(SolveSparseCholesky, NestedDissectionFillsLessThanABand) {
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
