// Preconditioned conjugate gradients: they reach the tolerance asked for,
// in one iteration with the exact inverse as preconditioner, in a few with a
// nearby matrix's; and they give up, rather than run on, on a matrix that
// is not positive definite or when their rate would not get there in time.
#include "solve/linalg/conjugate_gradients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "solve/linalg/sparse_cholesky.h"
#include "tests/unit/solve/linalg/grid_system.h"

namespace sheet {
namespace {

using testing::GridSystem;
using testing::MakeGrid;
using testing::RandomValues;
using testing::ResidualSize;

std::vector<double> RightSide(std::size_t size) {
  std::vector<double> b(size);
  for (std::size_t k = 0; k < size; ++k) b[k] = std::cos(0.3 * static_cast<double>(k));
  return b;
}

double Size(const std::vector<double>& v) {
  double sum = 0;
  for (const double x : v) sum += x * x;
  return std::sqrt(sum);
}

// The relative residual of x in A x = b, by its largest entry's size.
double Relative(const GridSystem& grid, const std::vector<double>& values,
                const std::vector<double>& x, const std::vector<double>& b) {
  double largest = 0;
  for (const double v : b) largest = std::max(largest, std::fabs(v));
  return ResidualSize(grid.pattern, values, x, b) / largest;
}

TEST(ConjugateGradients, ReachTheToleranceOnANearbyFactorisation) {
  const GridSystem grid = MakeGrid();
  const std::vector<double> factorised = RandomValues(grid.pattern, 1);
  const std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(CholeskyBackend::eigen);
  cholesky->Analyse(grid.pattern, {});
  ASSERT_TRUE(cholesky->Factorise(factorised.data()));
  const Preconditioner exact = [&](const double* r, double* z) { cholesky->Solve(r, z); };
  const std::vector<double> b = RightSide(static_cast<std::size_t>(grid.pattern.size));
  std::vector<double> x(b.size());

  // The factorised matrix itself: one iteration.
  EXPECT_EQ(SolveByConjugateGradients(grid.pattern, factorised.data(), exact, b, x, 1e-10, 12), 1);
  EXPECT_LT(Relative(grid, factorised, x, b), 1e-9);

  // The matrix changed a little: a few iterations, to the tolerance.
  std::vector<double> nearby = factorised;
  for (std::size_t k = 0; k < nearby.size(); ++k) nearby[k] *= 1 + 0.02 * std::sin(k * 1.0);
  const int iterations =
      SolveByConjugateGradients(grid.pattern, nearby.data(), exact, b, x, 1e-8, 12);
  EXPECT_GT(iterations, 1);
  EXPECT_LE(iterations, 6);
  EXPECT_LT(Relative(grid, nearby, x, b), 1e-7);
}

TEST(ConjugateGradients, GiveUpRatherThanRunOn) {
  const GridSystem grid = MakeGrid();
  const std::vector<double> values = RandomValues(grid.pattern, 2);
  const Preconditioner none = [&](const double* r, double* z) {
    for (std::int64_t k = 0; k < grid.pattern.size; ++k) z[k] = r[k];
  };
  const std::vector<double> b = RightSide(static_cast<std::size_t>(grid.pattern.size));
  std::vector<double> x(b.size());
  // Without a preconditioner 1e-14 is out of reach in two iterations.
  EXPECT_EQ(SolveByConjugateGradients(grid.pattern, values.data(), none, b, x, 1e-14, 2), 0);
  // A matrix of negative curvature.
  std::vector<double> negative = values;
  for (double& v : negative) v = -v;
  EXPECT_EQ(SolveByConjugateGradients(grid.pattern, negative.data(), none, b, x, 1e-8, 12), 0);
  // Given time, the plain iteration gets there too.
  EXPECT_GT(SolveByConjugateGradients(grid.pattern, values.data(), none, b, x, 1e-10, 200), 0);
  EXPECT_LT(Relative(grid, values, x, b), 1e-9);
  EXPECT_GT(Size(x), 0);
}

}  // namespace
}  // namespace sheet
