#include "solve/newton_solver.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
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
constexpr int kMostShortenings = 40;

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

class NewtonRun {
 public:
  NewtonRun(const SolverModel& model, const SystemLayout& layout, const RegionLaws& laws)
      : model_(model),
        layout_(layout),
        laws_(laws),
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

  const SolverModel& model_;
  const SystemLayout& layout_;
  const RegionLaws& laws_;
  std::vector<double> load_;
  std::size_t unknowns_;
  std::vector<double> potentials_, trial_;
  std::vector<double> residual_, trial_residual_, correction_, tangent_;
  Evaluation evaluation_;
};

double NewtonRun::SearchLine() {
  const double start_functional = evaluation_.functional;
  const double start_slope = Dot(residual_, correction_);
  const double start_size = std::sqrt(Dot(residual_, residual_));
  double step = 1;
  for (int shortening = 0;; ++shortening) {
    Move(step);
    const Evaluation trial = Assemble(model_, layout_, laws_, trial_, load_, trial_residual_, {});
    const double size = std::sqrt(Dot(trial_residual_, trial_residual_));
    const bool lower =
        trial.functional <= start_functional + kSufficientDecrease * step * start_slope ||
        size <= (1 - kSufficientDecrease * step) * start_size;
    if (lower || shortening == kMostShortenings) {
      potentials_.swap(trial_);
      residual_.swap(trial_residual_);
      evaluation_ = trial;
      return step;
    }
    // The slope is linear in the step between 0 and here for a quadratic
    // functional: where it crosses zero, kept within a tenth and a half.
    const double slope = Dot(trial_residual_, correction_);
    double next = step / 2;
    if (slope > start_slope) next = step * (-start_slope) / (slope - start_slope);
    step = std::clamp(next, step / 10, step / 2);
  }
}

NewtonOutcome NewtonRun::Run(const SolveOptions& options) {
  const std::size_t node_count = model_.nodes.size();
  potentials_.assign(node_count, 0.0);
  trial_.assign(node_count, 0.0);
  residual_.assign(unknowns_, 0.0);
  trial_residual_.assign(unknowns_, 0.0);
  correction_.assign(unknowns_, 0.0);
  tangent_.assign(layout_.pattern().rows.size(), 0.0);

  NewtonOutcome outcome;
  evaluation_ = Assemble(model_, layout_, laws_, potentials_, load_, residual_, tangent_);
  const double reference = std::sqrt(Dot(residual_, residual_));
  if (reference == 0 || unknowns_ == 0) {
    // No source, or nothing free: the field is zero everywhere.
    outcome.potentials = std::move(potentials_);
    return outcome;
  }
  std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(options.backend);
  std::vector<std::array<double, 2>> points(unknowns_);
  for (std::size_t node = 0; node < node_count; ++node) {
    const std::int64_t unknown = layout_.unknown_of(static_cast<std::int32_t>(node));
    if (unknown >= 0) points[unknown] = {model_.nodes[node].x, model_.nodes[node].y};
  }
  cholesky->Analyse(layout_.pattern(), NestedDissection(layout_.pattern(), points));
  std::vector<double> right_side(unknowns_);
  double relative = 1;
  for (int step = 1;; ++step) {
    if (!cholesky->Factorise(tangent_.data())) {
      FatalExit({"", 0, 0,
                 "the Newton matrix is not positive definite at step " + std::to_string(step) +
                     ": a B-H curve or a magnet's permeability is out of range"});
    }
    for (std::size_t k = 0; k < unknowns_; ++k) right_side[k] = -residual_[k];
    cholesky->Solve(right_side.data(), correction_.data());
    const double length = SearchLine();
    relative = std::sqrt(Dot(residual_, residual_)) / reference;
    Report(options, "step " + std::to_string(step) + ": residual " + Scientific(relative) +
                        ", largest |B| " + Significant(evaluation_.largest_b, 3) + " T" +
                        (length < 1 ? ", step length " + Significant(length, 2) : ""));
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
    evaluation_ = Assemble(model_, layout_, laws_, potentials_, load_, residual_, tangent_);
  }
  outcome.potentials = std::move(potentials_);
  outcome.relative_residual = relative;
  outcome.stored_energy = evaluation_.stored_energy;
  return outcome;
}

}  // namespace

NewtonOutcome SolveNewton(const SolverModel& model, const SystemLayout& layout,
                          const RegionLaws& laws, const SolveOptions& options) {
  NewtonRun run(model, layout, laws);
  return run.Run(options);
}

}  // namespace sheet
