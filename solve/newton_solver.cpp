#include "solve/newton_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "common/fatal_exit.h"
#include "solve/assembly.h"
#include "solve/message_numbers.h"
#include "solve/nested_dissection.h"
#include "solve/sparse_cholesky.h"

namespace sheet {
namespace {

// Armijo's fraction of the slope that a step must at least realise.
constexpr double kSufficientDecrease = 1e-4;
// A shortened step is near the functional's least value along the
// correction once the slope there is down to this fraction of the start's.
constexpr double kNearLeast = 0.25;
constexpr int kMostTrials = 30;

// A Newton step that follows a whole step first tries conjugate gradients on
// its new tangent, preconditioned by the factorisation of an earlier one:
// where the tangent changed little (the late steps of a solve) a few
// iterations, each a multiplication and a pair of triangular solves, cost a
// fraction of a new factorisation (at a million nodes a factorisation takes
// as long as some twenty iterations). The linear solve stops at a fraction
// of the step's residual that shrinks as Newton's method converges
// (Eisenstat and Walker's second choice: 0.9 times the square of the last
// reduction, here between kTightest and kLoosest), so the convergence stays
// all but quadratic down to the tolerance.
constexpr double kTightest = 1e-6;
constexpr double kLoosest = 0.1;
// An iteration that would not get there within this many iterations, at the
// rate so far, gives up, and the step factorises its tangent. After a step
// that needed more than the second figure the next step factorises at once.
constexpr int kMostIterations = 12;
constexpr int kRefactoriseAfter = 6;

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
  return sum;
}

void Report(const SolveOptions& options, const std::string& line) {
  if (!options.verbose) return;
  if (options.report) {
    options.report(line);
  } else {
    std::fputs((line + "\n").c_str(), stdout);
  }
}

// y = A x for the symmetric matrix whose upper triangle `values` holds in the
// pattern's order.
void MultiplySymmetric(const SymmetricPattern& pattern, const double* values,
                       const std::vector<double>& x, std::vector<double>& y) {
  std::fill(y.begin(), y.end(), 0.0);
  for (std::int64_t j = 0; j < pattern.size; ++j) {
    double sum = 0;
    const double xj = x[j];
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const std::int64_t i = pattern.rows[k];
      const double v = values[k];
      if (i == j) {
        sum += v * xj;
      } else {
        y[i] += v * xj;
        sum += v * x[i];
      }
    }
    y[j] += sum;
  }
}

class NewtonRun {
 public:
  NewtonRun(const SolverModel& model, const SystemLayout& layout, const RegionLaws& laws,
            SparseCholesky* cholesky)
      : model_(model),
        layout_(layout),
        laws_(laws),
        cholesky_(cholesky),
        load_(AssembleLoad(model, layout, laws)),
        unknowns_(static_cast<std::size_t>(layout.unknown_count())) {}

  NewtonOutcome Run(const SolveOptions& options);

 private:
  // The potentials a + step * correction, per node, into `trial`.
  void Move(double step) {
    for (std::size_t node = 0; node < trial_.size(); ++node) {
      const std::int64_t unknown = layout_.unknown_of(static_cast<std::int32_t>(node));
      trial_[node] = unknown < 0 ? 0.0 : potentials_[node] + step * correction_[unknown];
    }
  }
  // The damped step along the correction; leaves the accepted potentials in
  // `potentials_` and their residual in `residual_`. Gives the step length.
  double SearchLine();
  // The correction by conjugate gradients on the tangent, preconditioned by
  // the factorisation held, to `tolerance` times the residual's size; the
  // iterations it took, or 0 when it gave up.
  int CorrectByIterations(SparseCholesky& cholesky, double tolerance);

  const SolverModel& model_;
  const SystemLayout& layout_;
  const RegionLaws& laws_;
  SparseCholesky* cholesky_;  // analysed; null when there are no unknowns
  std::vector<double> load_;
  std::size_t unknowns_;
  std::vector<double> potentials_, trial_;
  std::vector<double> residual_, trial_residual_, correction_, tangent_;
  Evaluation evaluation_;
  bool tangent_current_ = false;  // whether tangent_ is at potentials_
};

double NewtonRun::SearchLine() {
  const double start_functional = evaluation_.functional;
  const double start_slope = Dot(residual_, correction_);
  const double start_size = std::sqrt(Dot(residual_, residual_));
  // The functional is convex, so its slope along the correction rises with
  // the step: once a step overshoots, [low, high] holds where the slope
  // crosses zero, and false position (Illinois' variant) closes in on it.
  double low = 0, low_slope = start_slope;
  double high = 1, high_slope = 0;
  int same_end = 0;  // how many times in a row the same end moved (> 0 low, < 0 high)
  double step = 1;
  for (int trial = 1;; ++trial) {
    Move(step);
    // The whole step is taken near the solution, where the next step needs
    // the tangent there: the first trial assembles it too, and a step taken
    // whole need not assemble again.
    const bool with_tangent = trial == 1 && laws_.nonlinear;
    const Evaluation evaluation =
        Assemble(model_, layout_, laws_, trial_, load_, trial_residual_,
                 with_tangent ? std::span<double>(tangent_) : std::span<double>());
    const double size = std::sqrt(Dot(trial_residual_, trial_residual_));
    const double slope = Dot(trial_residual_, correction_);
    const bool lower =
        evaluation.functional <= start_functional + kSufficientDecrease * step * start_slope ||
        size <= (1 - kSufficientDecrease * step) * start_size;
    // A step is taken when it lowers the functional or the residual near the
    // functional's least value along the correction (the whole step does so
    // near the solution), or when the whole step falls short of that least
    // value (the functional falls all the way).
    const bool near_least = std::fabs(slope) <= kNearLeast * std::fabs(start_slope);
    if ((lower && near_least) || (step == 1 && slope <= 0) || trial == kMostTrials) {
      potentials_.swap(trial_);
      residual_.swap(trial_residual_);
      evaluation_ = evaluation;
      tangent_current_ = with_tangent;
      return step;
    }
    if (slope < 0) {
      low = step;
      low_slope = slope;
      same_end = same_end > 0 ? same_end + 1 : 1;
    } else {
      high = step;
      high_slope = slope;
      same_end = same_end < 0 ? same_end - 1 : -1;
    }
    // Illinois: the end that stays put a second time counts half, so that
    // false position does not creep up on the crossing from one side.
    double weighed_low = low_slope, weighed_high = high_slope;
    if (same_end >= 2) weighed_high /= 2;
    if (same_end <= -2) weighed_low /= 2;
    step = low + (high - low) * (-weighed_low) / (weighed_high - weighed_low);
    step = std::clamp(step, low + 1e-3 * (high - low), high - 1e-3 * (high - low));
  }
}

int NewtonRun::CorrectByIterations(SparseCholesky& cholesky, double tolerance) {
  // The iteration's vectors live only here: a factorisation, the solve's
  // peak of memory, never meets them.
  std::vector<double> remainder(unknowns_), preconditioned(unknowns_), product(unknowns_);
  // From a zero correction: the remainder is the right side, -residual.
  for (std::size_t k = 0; k < unknowns_; ++k) {
    correction_[k] = 0;
    remainder[k] = -residual_[k];
  }
  const double start = std::sqrt(Dot(remainder, remainder));
  const double goal = tolerance * start;
  cholesky.Solve(remainder.data(), preconditioned.data());
  std::vector<double> direction = preconditioned;
  double along = Dot(remainder, preconditioned);
  for (int iteration = 1; iteration <= kMostIterations; ++iteration) {
    MultiplySymmetric(layout_.pattern(), tangent_.data(), direction, product);
    const double curvature = Dot(direction, product);
    if (!(curvature > 0) || !(along > 0)) return 0;  // let the factorisation judge
    const double length = along / curvature;
    for (std::size_t k = 0; k < unknowns_; ++k) {
      correction_[k] += length * direction[k];
      remainder[k] -= length * product[k];
    }
    const double size = std::sqrt(Dot(remainder, remainder));
    if (size <= goal) return iteration;
    // At the rate so far, would it get there within the iterations allowed?
    if (std::log(goal / start) / std::log(size / start) * iteration > kMostIterations) return 0;
    cholesky.Solve(remainder.data(), preconditioned.data());
    const double next_along = Dot(remainder, preconditioned);
    const double keep = next_along / along;
    along = next_along;
    for (std::size_t k = 0; k < unknowns_; ++k) {
      direction[k] = preconditioned[k] + keep * direction[k];
    }
  }
  return 0;
}

NewtonOutcome NewtonRun::Run(const SolveOptions& options) {
  const std::size_t node_count = model_.nodes.size();
  potentials_.assign(node_count, 0.0);
  trial_.assign(node_count, 0.0);
  residual_.assign(unknowns_, 0.0);
  trial_residual_.assign(unknowns_, 0.0);
  correction_.assign(unknowns_, 0.0);
  tangent_.assign(layout_.value_count(), 0.0);

  NewtonOutcome outcome;
  evaluation_ = Assemble(model_, layout_, laws_, potentials_, load_, residual_, tangent_);
  const double reference = std::sqrt(Dot(residual_, residual_));
  if (reference == 0 || unknowns_ == 0) {
    // No source, or nothing free: the field is zero everywhere.
    outcome.potentials = std::move(potentials_);
    return outcome;
  }
  SparseCholesky& cholesky = *cholesky_;
  double relative = 1, previous = 1;  // the relative residual now and a step before
  double length = 0;                  // the last step's length
  int iterations = 0;                 // the last step's; 0: it factorised
  for (int step = 1;; ++step) {
    const double reduction = relative / previous;
    const double tolerance = std::clamp(0.9 * reduction * reduction, kTightest, kLoosest);
    const bool iterate = step > 1 && length == 1 && iterations <= kRefactoriseAfter;
    iterations = iterate ? CorrectByIterations(cholesky, tolerance) : 0;
    previous = relative;
    if (iterations == 0) {
      if (!cholesky.Factorise(tangent_.data())) {
        FatalExit({"", 0, 0,
                   "the Newton matrix is not positive definite at step " + std::to_string(step) +
                       ": a B-H curve or a magnet's permeability is out of range"});
      }
      std::vector<double> right_side(unknowns_);
      for (std::size_t k = 0; k < unknowns_; ++k) right_side[k] = -residual_[k];
      cholesky.Solve(right_side.data(), correction_.data());
    }
    length = SearchLine();
    relative = std::sqrt(Dot(residual_, residual_)) / reference;
    std::string line = "step " + std::to_string(step) + ": residual " + Scientific(relative) +
                       ", largest |B| " + Significant(evaluation_.largest_b, 3) + " T";
    if (length < 1) line.append(", step length ").append(Significant(length, 2));
    if (iterations > 0) {
      line.append(", ").append(std::to_string(iterations));
      line.append(" iterations on an earlier factorisation");
    }
    Report(options, line);
    if (!laws_.nonlinear || relative < options.tolerance) {
      outcome.steps = step;
      break;
    }
    if (step >= options.max_iterations) {
      FatalExit({"", 0, 0,
                 "the Newton solve did not converge in " + std::to_string(step) +
                     (step == 1 ? " step" : " steps") + ": the relative residual is " +
                     Scientific(relative) + ", above the tolerance " +
                     Scientific(options.tolerance) + " (largest |B| " +
                     Significant(evaluation_.largest_b, 3) + " T)"});
    }
    if (!tangent_current_) {
      evaluation_ = Assemble(model_, layout_, laws_, potentials_, load_, residual_, tangent_);
    }
  }
  outcome.potentials = std::move(potentials_);
  outcome.relative_residual = relative;
  outcome.stored_energy = evaluation_.stored_energy;
  return outcome;
}

// The factorisation analysed in the order asked for. Where the backend can
// then take the values in its elimination order, the layout is renumbered
// into it before anything is assembled.
std::unique_ptr<SparseCholesky> AnalyseSystem(const SolverModel& model, SystemLayout& layout,
                                              const SolveOptions& options) {
  std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(options.backend);
  if (options.ordering == SparseOrdering::coordinates) {
    std::vector<std::array<double, 2>> points(static_cast<std::size_t>(layout.unknown_count()));
    for (std::size_t node = 0; node < model.nodes.size(); ++node) {
      const std::int64_t unknown = layout.unknown_of(static_cast<std::int32_t>(node));
      if (unknown >= 0) points[unknown] = {model.nodes[node].x, model.nodes[node].y};
    }
    cholesky->Analyse(layout.pattern(), NestedDissection(layout.pattern(), points));
  } else {
    cholesky->Analyse(layout.pattern(), {});
  }
  const std::vector<std::int64_t> order = cholesky->EliminationOrder();
  if (!order.empty()) {
    layout.Renumber(order);
    cholesky->TakeEliminationOrder(layout.pattern());
  }
  return cholesky;
}

}  // namespace

NewtonOutcome SolveNewton(const SolverModel& model, SystemLayout& layout, const RegionLaws& laws,
                          const SolveOptions& options) {
  std::unique_ptr<SparseCholesky> cholesky;
  if (layout.unknown_count() > 0) cholesky = AnalyseSystem(model, layout, options);
  NewtonRun run(model, layout, laws, cholesky.get());
  return run.Run(options);
}

}  // namespace sheet
