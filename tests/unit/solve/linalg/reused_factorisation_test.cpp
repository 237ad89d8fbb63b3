// A sequence of systems of one pattern: the first is factorised, a nearby
// one solved by iterations on that factorisation, a far one or one not
// allowed to iterate factorised anew, and one that is not positive definite
// reported; each solution checked by its residual.
#include "solve/linalg/reused_factorisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/unit/solve/linalg/grid_system.h"

namespace sheet {
namespace {

using testing::GridSystem;
using testing::MakeGrid;
using testing::RandomValues;
using testing::ResidualSize;

TEST(ReusedFactorisation, IteratesOnTheLastFactorisationWhereItCan) {
  const GridSystem grid = MakeGrid();
  for (const CholeskyBackend backend : {CholeskyBackend::eigen, CholeskyBackend::configured}) {
    const std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(backend);
    SCOPED_TRACE(cholesky->name());
    cholesky->Analyse(grid.pattern, {});
    ReusedFactorisation solver(*cholesky, grid.pattern);
    const auto size = static_cast<std::size_t>(grid.pattern.size);
    std::vector<double> r(size), x(size), minus_r(size);
    for (std::size_t k = 0; k < size; ++k) {
      r[k] = std::sin(1.0 + static_cast<double>(k));
      minus_r[k] = -r[k];
    }
    const std::vector<double> first = RandomValues(grid.pattern, 1);
    // Asked to iterate before any factorisation: it factorises.
    ReusedFactorisation::Outcome outcome = solver.Solve(first.data(), r, x, true, 1e-8);
    EXPECT_TRUE(outcome.positive_definite);
    EXPECT_EQ(outcome.iterations, 0);
    EXPECT_EQ(solver.factorisations(), 1);
    EXPECT_LT(ResidualSize(grid.pattern, first, x, minus_r), 1e-12);

    std::vector<double> nearby = first;
    for (std::size_t k = 0; k < nearby.size(); ++k) nearby[k] *= 1 + 0.01 * std::cos(k * 1.0);
    outcome = solver.Solve(nearby.data(), r, x, true, 1e-10);
    EXPECT_GT(outcome.iterations, 0);
    EXPECT_EQ(solver.factorisations(), 1);
    EXPECT_LT(ResidualSize(grid.pattern, nearby, x, minus_r), 1e-8);

    // Not allowed to iterate, and far from the factorised one.
    outcome = solver.Solve(nearby.data(), r, x, false, 1e-10);
    EXPECT_EQ(outcome.iterations, 0);
    EXPECT_EQ(solver.factorisations(), 2);
    // Far: the diagonal of column j grown 1 + j times, a spread of scales the
    // iterations would need hundreds of steps for.
    std::vector<double> scaled = RandomValues(grid.pattern, 9);
    for (std::int64_t j = 0; j < grid.pattern.size; ++j) {
      scaled[grid.pattern.starts[j + 1] - 1] *= static_cast<double>(1 + j);
    }
    outcome = solver.Solve(scaled.data(), r, x, true, 1e-12);
    EXPECT_EQ(outcome.iterations, 0);
    EXPECT_EQ(solver.factorisations(), 3);
    EXPECT_LT(ResidualSize(grid.pattern, scaled, x, minus_r), 1e-10);

    std::vector<double> indefinite = first;
    indefinite[grid.pattern.starts[8] - 1] = -5;  // column 7's diagonal
    outcome = solver.Solve(indefinite.data(), r, x, false, 1e-8);
    EXPECT_FALSE(outcome.positive_definite);
  }
}

}  // namespace
}  // namespace sheet
