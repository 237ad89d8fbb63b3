// Newton's method over its interface alone, on a problem that is not
// magnetics: the least value of 1/2 x A x + c/4 sum x^4 - b x on a grid's
// pattern (A positive definite). It converges from zero with the tangent
// solved by a new factorisation or by iterations on an earlier one; a linear
// problem takes one step; no residual, too few steps and a tangent that is
// not positive definite each end with their own status.
#include "solve/newton_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "solve/linalg/sparse_cholesky.h"
#include "tests/unit/solve/linalg/grid_system.h"

namespace sheet {
namespace {

class QuarticProblem final : public NewtonProblem {
 public:
  QuarticProblem(const SymmetricPattern& pattern, std::vector<double> a, double c, double b)
      : pattern_(pattern), a_(std::move(a)), c_(c), b_(b) {}

  std::size_t unknown_count() const override { return static_cast<std::size_t>(pattern_.size); }
  std::size_t tangent_value_count() const override { return a_.size(); }
  bool linear() const override { return c_ == 0; }
  double Evaluate(std::span<const double> x, std::span<double> residual,
                  std::span<double> tangent) override {
    ++evaluations;
    double f = 0;
    for (std::size_t k = 0; k < x.size(); ++k) residual[k] = 0;
    for (std::int64_t j = 0; j < pattern_.size; ++j) {
      for (std::int64_t k = pattern_.starts[j]; k < pattern_.starts[j + 1]; ++k) {
        const std::int64_t i = pattern_.rows[k];
        residual[i] += a_[k] * x[j];
        if (i != j) residual[j] += a_[k] * x[i];
        if (!tangent.empty()) tangent[k] = a_[k] + (i == j ? 3 * c_ * x[j] * x[j] : 0.0);
      }
    }
    for (std::size_t k = 0; k < x.size(); ++k) {
      const double quartic = c_ * x[k] * x[k] * x[k];
      f += 0.5 * residual[k] * x[k] + 0.25 * quartic * x[k] - b_ * x[k];
      residual[k] += quartic - b_;
    }
    return f;
  }

  int evaluations = 0;

 private:
  const SymmetricPattern& pattern_;
  std::vector<double> a_;
  double c_, b_;
};

struct NewtonRun {
  NewtonOutcome outcome;
  std::vector<NewtonStep> steps;
};

NewtonRun Solve(QuarticProblem& problem, const SymmetricPattern& pattern,
                NewtonSettings settings = {}) {
  const std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(CholeskyBackend::eigen);
  cholesky->Analyse(pattern, {});
  ReusedFactorisation solver(*cholesky, pattern);
  NewtonRun run;
  run.outcome = SolveNewton(problem, &solver, settings,
                            [&](const NewtonStep& step) { run.steps.push_back(step); });
  return run;
}

TEST(NewtonSolver, ConvergesFromZeroIntoTheNonlinearRange) {
  const testing::GridSystem grid = testing::MakeGrid(20, 20);
  QuarticProblem problem(grid.pattern, testing::RandomValues(grid.pattern, 3), 1.0, 100.0);
  const NewtonRun run = Solve(problem, grid.pattern);
  ASSERT_EQ(run.outcome.status, NewtonStatus::converged);
  EXPECT_LT(run.outcome.relative_residual, 1e-8);
  EXPECT_GT(run.outcome.steps, 3);
  ASSERT_EQ(run.steps.size(), static_cast<std::size_t>(run.outcome.steps));
  EXPECT_EQ(run.steps.back().relative_residual, run.outcome.relative_residual);
  // The early steps are damped; a late one reuses a factorisation.
  EXPECT_LT(run.steps.front().length, 1);
  EXPECT_GT(run.outcome.iterated_steps, 0);
  EXPECT_EQ(run.outcome.factorisations + run.outcome.iterated_steps, run.outcome.steps);
  int iterated = 0;
  for (const NewtonStep& step : run.steps) iterated += step.iterations > 0 ? 1 : 0;
  EXPECT_EQ(iterated, run.outcome.iterated_steps);
  // The residual of x itself.
  std::vector<double> residual(run.outcome.x.size());
  problem.Evaluate(run.outcome.x, residual, {});
  double largest = 0;
  for (const double r : residual) largest = std::max(largest, std::fabs(r));
  EXPECT_LT(largest, 1e-8 * 100);
}

TEST(NewtonSolver, LinearProblemTakesOneStep) {
  const testing::GridSystem grid = testing::MakeGrid(10, 10);
  QuarticProblem problem(grid.pattern, testing::RandomValues(grid.pattern, 4), 0.0, 1.0);
  const NewtonRun run = Solve(problem, grid.pattern);
  EXPECT_EQ(run.outcome.status, NewtonStatus::converged);
  EXPECT_EQ(run.outcome.steps, 1);
  EXPECT_EQ(run.outcome.factorisations, 1);
  EXPECT_LT(run.outcome.relative_residual, 1e-12);
  // At zero, then the whole step: no tangent evaluated on the way.
  EXPECT_EQ(problem.evaluations, 2);
}

TEST(NewtonSolver, EachWayToEndHasItsStatus) {
  const testing::GridSystem grid = testing::MakeGrid(10, 10);
  const std::vector<double> a = testing::RandomValues(grid.pattern, 5);
  {
    QuarticProblem problem(grid.pattern, a, 1.0, 0.0);
    const NewtonRun run = Solve(problem, grid.pattern);
    EXPECT_EQ(run.outcome.status, NewtonStatus::no_residual);
    EXPECT_EQ(run.outcome.steps, 0);
    EXPECT_TRUE(run.steps.empty());
    for (const double x : run.outcome.x) EXPECT_EQ(x, 0);
  }
  {
    QuarticProblem problem(grid.pattern, a, 1.0, 100.0);
    NewtonSettings settings;
    settings.most_steps = 2;
    const NewtonRun run = Solve(problem, grid.pattern, settings);
    EXPECT_EQ(run.outcome.status, NewtonStatus::not_converged);
    EXPECT_EQ(run.outcome.steps, 2);
    EXPECT_GT(run.outcome.relative_residual, 1e-8);
  }
  {
    std::vector<double> negative = a;
    for (double& v : negative) v = -v;
    QuarticProblem problem(grid.pattern, negative, 0.0, 1.0);
    const NewtonRun run = Solve(problem, grid.pattern);
    EXPECT_EQ(run.outcome.status, NewtonStatus::not_positive_definite);
    EXPECT_EQ(run.outcome.steps, 1);
    EXPECT_TRUE(run.steps.empty());
  }
}

}  // namespace
}  // namespace sheet
