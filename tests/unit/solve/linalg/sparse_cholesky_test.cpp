// The factorisations behind SparseCholesky, each in its own order and in
// the nested-dissection order: one analysis, then factorisations of new
// values on it, each solve checked by its residual; a matrix that is not
// positive definite is reported, not solved. A backend that takes the values
// in its elimination order solves the same systems. CHOLMOD's factor is the
// same to the bit whether its OpenMP regions run on the calling thread or on
// the runtime's threads.
#include "solve/linalg/sparse_cholesky.h"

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

#include "solve/linalg/cholmod_openmp.h"
#include "solve/linalg/nested_dissection.h"
#include "solve/linalg/pattern_renumbering.h"
#include "tests/unit/solve/linalg/grid_system.h"

namespace sheet {
namespace {

using testing::GridSystem;
using testing::MakeGrid;
using testing::RandomValues;
using testing::ResidualSize;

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

TEST(SparseCholesky, SolvesInEachOrderAfterOneAnalysis) {
  const GridSystem grid = MakeGrid();
  const std::vector<std::int64_t> dissection = NestedDissection(grid.pattern, grid.points);
  std::vector<CholeskyBackend> backends = {CholeskyBackend::eigen};
  if (HaveCholmod()) backends.push_back(CholeskyBackend::cholmod);
  for (const CholeskyBackend backend : backends) {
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

// A backend that takes the values in its elimination order solves the same
// system as in the order it was given.
TEST(SparseCholesky, TakesTheValuesInItsEliminationOrder) {
  const GridSystem grid = MakeGrid();
  const std::vector<std::int64_t> dissection = NestedDissection(grid.pattern, grid.points);
  std::vector<CholeskyBackend> backends = {CholeskyBackend::eigen};
  if (HaveCholmod()) backends.push_back(CholeskyBackend::cholmod);
  for (const CholeskyBackend backend : backends) {
    const std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(backend);
    SCOPED_TRACE(cholesky->name());
    cholesky->Analyse(grid.pattern, dissection);
    const std::vector<std::int64_t> order = cholesky->EliminationOrder();
    if (order.empty()) continue;  // this backend permutes the values itself
    ASSERT_EQ(std::set<std::int64_t>(order.begin(), order.end()).size(),
              static_cast<std::size_t>(grid.pattern.size));
    std::vector<std::int32_t> position(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      position[static_cast<std::size_t>(order[k])] = static_cast<std::int32_t>(k);
    }
    const RenumberedPattern renumbering = RenumberIntoLower(grid.pattern, position);
    const SymmetricPattern& lower = renumbering.pattern;
    cholesky->TakeEliminationOrder(lower);
    auto renumbered = [&](const std::vector<double>& values) {
      std::vector<double> moved(values.size());
      for (std::size_t v = 0; v < values.size(); ++v) moved[renumbering.new_place[v]] = values[v];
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

#ifdef SHEET_HAVE_CHOLMOD
// CHOLMOD's regions of a grid large enough for them to run (its supernodes'
// updates of more than 64 rows), kept on the calling thread and handed to
// the OpenMP runtime: the same solution to the bit.
TEST(SparseCholesky, CholmodFactorIsTheSameOnAnyThreads) {
  const GridSystem grid = MakeGrid(150, 150);
  const std::vector<std::int64_t> dissection = NestedDissection(grid.pattern, grid.points);
  const std::vector<double> values = RandomValues(grid.pattern, 5);
  std::vector<double> b(static_cast<std::size_t>(grid.pattern.size));
  for (std::size_t k = 0; k < b.size(); ++k) b[k] = std::sin(1.0 + static_cast<double>(k));
  std::vector<double> solutions[2];
  for (const bool kept : {true, false}) {
    KeepCholmodRegionsOnCallingThread(kept);
    const std::uint64_t before = CholmodRegionsKept();
    const std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(CholeskyBackend::cholmod);
    cholesky->Analyse(grid.pattern, dissection);
    ASSERT_TRUE(cholesky->Factorise(values.data()));
    std::vector<double>& x = solutions[kept ? 0 : 1];
    x.resize(b.size());
    cholesky->Solve(b.data(), x.data());
    EXPECT_LT(ResidualSize(grid.pattern, values, x, b), 1e-12);
    const std::uint64_t kept_now = CholmodRegionsKept() - before;
    std::printf("regions on the calling thread %s: %llu\n", kept ? "kept" : "not kept",
                static_cast<unsigned long long>(kept_now));
    if (kept) {
      EXPECT_GT(kept_now, 0u) << "CHOLMOD ran no OpenMP region here";
    } else {
      EXPECT_EQ(kept_now, 0u);
    }
  }
  KeepCholmodRegionsOnCallingThread(true);
  EXPECT_EQ(solutions[0], solutions[1]);
}
#endif

}  // namespace
}  // namespace sheet
