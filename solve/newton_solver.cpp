#include "solve/newton_solver.h"

#include <algorithm>
#include <cmath>

#include "solve/line_search.h"

namespace sheet {
namespace {

// The forcing term's bounds: the fraction of the residual the iterations
// of a step solve its tangent to.
constexpr double kTightest = 1e-6;
constexpr double kLoosest = 0.1;
// After a step that needed more iterations than this the next factorises.
constexpr int kRefactoriseAfter = 6;

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
  return sum;
}

}  // namespace

NewtonOutcome SolveNewton(NewtonProblem& problem, ReusedFactorisation* linear_solver,
                          const NewtonSettings& settings,
                          const std::function<void(const NewtonStep&)>& report) {
  const std::size_t unknowns = problem.unknown_count();
  std::vector<double> x(unknowns, 0.0), trial(unknowns, 0.0);
  std::vector<double> residual(unknowns, 0.0), trial_residual(unknowns, 0.0);
  std::vector<double> correction(unknowns, 0.0);
  std::vector<double> tangent(problem.tangent_value_count(), 0.0);

  NewtonOutcome outcome;
  const bool started = !settings.start.empty() && settings.start.size() == unknowns;
  double functional = problem.Evaluate(x, residual, started ? std::span<double>() : tangent);
  const double reference = std::sqrt(Dot(residual, residual));
  if (reference == 0 || unknowns == 0) {
    outcome.status = NewtonStatus::no_residual;
    outcome.x = std::move(x);
    return outcome;
  }
  double relative = 1, previous = 1;  // the relative residual now and a step before
  double length = 0;                  // the last step's length
  int iterations = 0;                 // the last step's; 0: it factorised
  if (started) {
    std::copy(settings.start.begin(), settings.start.end(), x.begin());
    functional = problem.Evaluate(x, residual, tangent);
    relative = std::sqrt(Dot(residual, residual)) / reference;
    if (relative < settings.tolerance) {
      outcome.status = NewtonStatus::converged;
      outcome.relative_residual = relative;
      outcome.x = std::move(x);
      return outcome;
    }
    // As if a whole step had brought it here.
    length = 1;
    previous = 1;
  }
  bool tangent_current = true;  // whether `tangent` is at x
  for (int step = 1;; ++step) {
    outcome.steps = step;
    const double reduction = relative / previous;
    double tolerance = std::clamp(0.9 * reduction * reduction, kTightest, kLoosest);
    // A linear problem's one step solves to the tolerance at once.
    if (problem.linear()) tolerance = 0.5 * settings.tolerance / relative;
    const bool may_iterate =
        (step > 1 || started) && length == 1 && iterations <= kRefactoriseAfter;
    const ReusedFactorisation::Outcome solved =
        linear_solver->Solve(tangent.data(), residual, correction, may_iterate, tolerance);
    if (!solved.positive_definite) {
      outcome.status = NewtonStatus::not_positive_definite;
      break;
    }
    iterations = solved.iterations;
    if (iterations > 0) {
      ++outcome.iterated_steps;
      outcome.iterations += iterations;
    }
    previous = relative;

    const LinePoint start{functional, Dot(residual, correction),
                          std::sqrt(Dot(residual, residual))};
    int last_trial = 0;
    double last_functional = 0;
    length = SearchLine(start, [&](double along, int trial_number) {
      for (std::size_t k = 0; k < unknowns; ++k) trial[k] = x[k] + along * correction[k];
      // The whole step is taken near the solution, where the next step needs
      // the tangent there: the first trial evaluates it too, and a step
      // taken whole need not evaluate again.
      const bool with_tangent = trial_number == 1 && !problem.linear();
      last_trial = trial_number;
      last_functional = problem.Evaluate(
          trial, trial_residual, with_tangent ? std::span<double>(tangent) : std::span<double>());
      return LinePoint{last_functional, Dot(trial_residual, correction),
                       std::sqrt(Dot(trial_residual, trial_residual))};
    });
    x.swap(trial);
    residual.swap(trial_residual);
    functional = last_functional;
    tangent_current = last_trial == 1 && !problem.linear();

    relative = std::sqrt(Dot(residual, residual)) / reference;
    outcome.relative_residual = relative;
    report(NewtonStep{step, relative, length, iterations});
    if ((problem.linear() && iterations == 0) || relative < settings.tolerance) {
      outcome.status = NewtonStatus::converged;
      break;
    }
    if (step >= settings.most_steps) {
      outcome.status = NewtonStatus::not_converged;
      break;
    }
    if (!tangent_current) functional = problem.Evaluate(x, residual, tangent);
  }
  outcome.factorisations = linear_solver->factorisations();
  outcome.x = std::move(x);
  return outcome;
}

}  // namespace sheet
