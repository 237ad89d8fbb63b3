// Newton's method for the least value of a convex functional f(x) over the
// unknowns, where its gradient, the residual r(x), vanishes: from x = 0 (or
// from a given start, such as the solution of a neighbouring point of a
// sweep, whose first step may then iterate on the last factorisation),
// each step solves the tangent system (the exact derivative of the residual)
// K c = -r for a correction, and a line search (solve/line_search.h) damps
// it. The linear solves reuse factorisations (linalg/reused_factorisation.h):
// a step that follows a whole step first tries conjugate gradients on its
// new tangent preconditioned by the last factorisation, to a fraction of the
// residual that shrinks as Newton's method converges (Eisenstat and Walker's
// second choice: 0.9 times the square of the last reduction, here between
// 1e-6 and 0.1), so the convergence stays all but quadratic; after a step
// that needed more than kRefactoriseAfter iterations the next factorises at
// once.
//
// The solve has converged when the residual, relative to that at x = 0 (the
// sources' load), is below the tolerance. A linear problem takes one step.
// Nothing here knows what the unknowns are.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "solve/linalg/reused_factorisation.h"

namespace sheet {

class NewtonProblem {
 public:
  virtual ~NewtonProblem() = default;
  virtual std::size_t unknown_count() const = 0;
  // The tangent's values in the linear solver's pattern, and any further
  // values the problem uses while it fills them.
  virtual std::size_t tangent_value_count() const = 0;
  // Whether the residual is linear in x.
  virtual bool linear() const = 0;
  // f(x); its gradient into `residual`; the tangent's values into `tangent`
  // when it is not empty. Newton's last evaluation is always at its current
  // x when it reports a step or returns.
  virtual double Evaluate(std::span<const double> x, std::span<double> residual,
                          std::span<double> tangent) = 0;
};

struct NewtonSettings {
  double tolerance = 1e-8;  // on the relative residual
  int most_steps = 50;
  // Where to start; empty: from 0. The residual is still taken relative to
  // that at 0.
  std::span<const double> start;
};

// What each step reports as it ends.
struct NewtonStep {
  int step = 0;
  double relative_residual = 0;
  double length = 1;   // of the step along its correction
  int iterations = 0;  // conjugate-gradient iterations; 0: a new factorisation
};

enum class NewtonStatus {
  converged,
  no_residual,           // r(0) = 0, or no unknowns: x = 0 solves it
  not_converged,         // within the steps allowed
  not_positive_definite  // a tangent that could not be factorised
};

struct NewtonOutcome {
  NewtonStatus status = NewtonStatus::converged;
  std::vector<double> x;
  int steps = 0;  // the steps taken, the failing one included
  double relative_residual = 0;
  int factorisations = 0;
  int iterated_steps = 0;  // steps solved by conjugate gradients
  int iterations = 0;      // their iterations, in all
};

NewtonOutcome SolveNewton(NewtonProblem& problem, ReusedFactorisation* linear_solver,
                          const NewtonSettings& settings,
                          const std::function<void(const NewtonStep&)>& report);

}  // namespace sheet
