/*
 * Runs Newton's method on a problem through a MagnetostaticOperator and a linear solver that the
 * constructor builds once, then turns the unknowns into per-node potentials and per-element
 * fields. The constructor lays out the unknowns, with the air gap's nodes passed as coupled,
 * analyses the matrix's pattern, and only then builds the operator on that layout. Each Solve
 * starts from last_, the previous solve's unknowns. A caller that changes currents calls
 * CurrentsChanged before Solve so the operator rebuilds its load.
 */
#include "solve/magnetostatic_solve.h"

#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "common/fatal_exit.h"
#include "fem/shape_check.h"
#include "solve/element_matrices.h"
#include "solve/linalg/reused_factorisation.h"
#include "solve/magnetostatic_operator.h"
#include "solve/message_numbers.h"
#include "solve/newton_solver.h"
#include "solve/system_layout.h"

namespace sheet {
namespace {

void Report(const SolveOptions& options, const std::string& line) {
  if (!options.verbose) return;
  if (options.report) {
    options.report(line);
  } else {
    std::fputs((line + "\n").c_str(), stdout);
  }
}

// "step 3: residual 2.1e-04, largest |B| 1.93 T", and how it got there.
std::string StepLine(const NewtonStep& step, const Evaluation& evaluation) {
  std::string line = "step " + std::to_string(step.step) + ": residual " +
                     Scientific(step.relative_residual) + ", largest |B| " +
                     Significant(evaluation.largest_b, 3) + " T";
  // The length is shown only when Newton shortened the step below a full step of 1.
  if (step.length < 1) line.append(", step length ").append(Significant(step.length, 2));
  // A step with iterations was solved by iterating on an earlier factorisation rather than by a
  // new one.
  if (step.iterations > 0) {
    line.append(", ").append(std::to_string(step.iterations));
    line.append(" iterations on an earlier factorisation");
  }
  return line;
}

}  // namespace

MagnetostaticSolver::MagnetostaticSolver(const MagnetostaticProblem& problem, SolveOptions options)
    : problem_(problem), options_(std::move(options)) {
  const SolverModel& model = problem.model();
  std::span<const std::int32_t> coupled;
  if (problem.air_gap() != nullptr) coupled = problem.air_gap()->nodes();
  layout_ = std::make_unique<SystemLayout>(LayOutSystem(model, problem.constraints(), 0, coupled));
  // When every node is held there are no unknowns: nothing is analysed, and linear_solver_ stays
  // null when it is passed to SolveNewton.
  if (layout_->unknown_count() > 0) {
    cholesky_ = AnalyseSystem(model, *layout_, options_.backend, options_.ordering);
    linear_solver_ = std::make_unique<ReusedFactorisation>(*cholesky_, layout_->pattern);
  }
  operator_ = std::make_unique<MagnetostaticOperator>(problem, *layout_);
}

MagnetostaticSolver::~MagnetostaticSolver() = default;

void MagnetostaticSolver::CurrentsChanged() { operator_->UpdateLoad(); }

SolveResult MagnetostaticSolver::Solve() {
  const SolverModel& model = problem_.model();
  MagnetostaticOperator& magnetostatic = *operator_;
  NewtonSettings settings;
  settings.tolerance = options_.tolerance;
  settings.most_steps = options_.max_iterations;
  // The start is empty on the first solve, or after a solve whose x did not match the layout.
  settings.start = last_;
  const NewtonOutcome outcome = SolveNewton(
      magnetostatic, linear_solver_.get(), settings,
      [&](const NewtonStep& step) { Report(options_, StepLine(step, magnetostatic.last())); });
  if (outcome.status == NewtonStatus::not_positive_definite) {
    FatalExit({"", 0, 0,
               "the Newton matrix is not positive definite at step " +
                   std::to_string(outcome.steps) +
                   ": a B-H curve or a magnet's permeability is out of range"});
  }
  if (outcome.status == NewtonStatus::not_converged) {
    FatalExit({"", 0, 0,
               "the Newton solve did not converge in " + std::to_string(outcome.steps) +
                   (outcome.steps == 1 ? " step" : " steps") + ": the relative residual is " +
                   Scientific(outcome.relative_residual) + ", above the tolerance " +
                   Scientific(options_.tolerance) + " (largest |B| " +
                   Significant(magnetostatic.last().largest_b, 3) + " T)"});
  }
  SolveResult result;
  // A status other than converged that gets past the two exits above leaves newton_steps,
  // relative_residual and stored_energy at 0.
  if (outcome.status == NewtonStatus::converged) {
    result.newton_steps = outcome.steps;
    result.relative_residual = outcome.relative_residual;
    result.stored_energy = magnetostatic.last().stored_energy;
  }
  result.factorisations = outcome.factorisations;
  result.iterated_steps = outcome.iterated_steps;
  result.iterations = outcome.iterations;
  result.potential.assign(model.nodes.size(), 0.0);
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    // The numbering maps each node to its entry in outcome.x.
    result.potential[node] =
        layout_->numbering.PotentialOf(static_cast<std::int32_t>(node), outcome.x);
  }
  last_ = outcome.x;
  // x is kept only if its size matches the layout's unknown count, so a mismatched vector never
  // seeds the next solve.
  if (last_.size() != static_cast<std::size_t>(layout_->unknown_count())) last_.clear();

  const std::size_t elements = model.elements.size();
  result.element_b.resize(elements);
  result.centroid.resize(elements);
  result.volume.resize(elements);
  const AirGap* gap = problem_.air_gap();
  std::optional<AirGap::Field> gap_field;
  if (gap != nullptr) gap_field = gap->FieldOf(result.potential);
  // With no band, the index is regions.size(). The mesh check keeps every element's region below
  // that, so no element takes the air-gap branch.
  const std::size_t band = problem_.machine().band.value_or(model.regions.size());
  // Holds at most four corner potentials, since the mesh check allows only elements of 3 or 4
  // nodes.
  double local[4];
  for (std::size_t e = 0; e < elements; ++e) {
    const PlaneElement& element = model.elements[e];
    const ElementCorners corners = problem_.corners(element);
    const ShapeCheck shape = CheckShape(corners);
    for (int k = 0; k < element.node_count; ++k) local[k] = result.potential[element.nodes[k]];
    const double x = shape.centroid_x, y = shape.centroid_y;
    // The band's field is the air-gap element's, not its triangles'.
    result.element_b[e] =
        gap != nullptr && static_cast<std::size_t>(element.region) == band
            ? gap_field->FluxDensity(x, y)
            : FluxDensityAt(corners, local, model.axisymmetric, ReferenceOf(corners, x, y));
    result.centroid[e] = {x, y};
    // The axisymmetric volume is the ring the element sweeps. For example, an area of 1e-4 m^2 at
    // centroid r = 0.05 m gives 2*pi*0.05*1e-4, about 3.14e-5 m^3.
    result.volume[e] = model.axisymmetric ? 2 * std::numbers::pi * x * shape.area : shape.area;
  }
  return result;
}

SolveResult SolveMagnetostatics(const MagnetostaticProblem& problem, const SolveOptions& options) {
  // A one-off solver, so nothing is reused and the solve starts with no earlier potentials.
  MagnetostaticSolver solver(problem, options);
  return solver.Solve();
}

double FluxFunction(const SolverModel& model, const SolveResult& result, std::size_t node) {
  // A held node's potential is 0 and stays 0, on the axis too.
  const double x = model.nodes[node].x;
  // For x = 0.02 m and A_phi = 0.01 Wb/m, the result is 2*pi*0.02*0.01, about 1.26e-3 Wb. Any node
  // at or left of x = 0 gives 0.
  return x > 0 ? result.potential[node] * (2 * std::numbers::pi * x) : 0.0;
}

}  // namespace sheet
