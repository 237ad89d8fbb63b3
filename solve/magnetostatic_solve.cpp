#include "solve/magnetostatic_solve.h"

#include <cstdio>
#include <memory>
#include <numbers>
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
  if (step.length < 1) line.append(", step length ").append(Significant(step.length, 2));
  if (step.iterations > 0) {
    line.append(", ").append(std::to_string(step.iterations));
    line.append(" iterations on an earlier factorisation");
  }
  return line;
}

// The Newton solve of the problem, the potential of each node back.
struct NodeSolution {
  std::vector<double> potential;  // per node
  NewtonOutcome outcome;
  double stored_energy = 0;
};

NodeSolution SolveNodes(const MagnetostaticProblem& problem, const SolveOptions& options) {
  const SolverModel& model = problem.model();
  SystemLayout layout = LayOutSystem(model, problem.constraints());
  std::unique_ptr<SparseCholesky> cholesky;
  if (layout.unknown_count() > 0) {
    cholesky = AnalyseSystem(model, layout, options.backend, options.ordering);
  }
  std::unique_ptr<ReusedFactorisation> linear_solver;
  if (cholesky) linear_solver = std::make_unique<ReusedFactorisation>(*cholesky, layout.pattern);
  MagnetostaticOperator magnetostatic(problem, layout);
  NewtonSettings settings;
  settings.tolerance = options.tolerance;
  settings.most_steps = options.max_iterations;
  NodeSolution solution;
  solution.outcome = SolveNewton(
      magnetostatic, linear_solver.get(), settings,
      [&](const NewtonStep& step) { Report(options, StepLine(step, magnetostatic.last())); });
  const NewtonOutcome& outcome = solution.outcome;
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
                   Scientific(options.tolerance) + " (largest |B| " +
                   Significant(magnetostatic.last().largest_b, 3) + " T)"});
  }
  if (outcome.status == NewtonStatus::converged) {
    solution.stored_energy = magnetostatic.last().stored_energy;
  }
  solution.potential.assign(model.nodes.size(), 0.0);
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    solution.potential[node] =
        layout.numbering.PotentialOf(static_cast<std::int32_t>(node), outcome.x);
  }
  return solution;
}

}  // namespace

SolveResult SolveMagnetostatics(const MagnetostaticProblem& problem, const SolveOptions& options) {
  const SolverModel& model = problem.model();
  NodeSolution solution = SolveNodes(problem, options);

  SolveResult result;
  const NewtonOutcome& outcome = solution.outcome;
  if (outcome.status == NewtonStatus::converged) {
    result.newton_steps = outcome.steps;
    result.relative_residual = outcome.relative_residual;
  }
  result.stored_energy = solution.stored_energy;
  result.factorisations = outcome.factorisations;
  result.iterated_steps = outcome.iterated_steps;
  result.iterations = outcome.iterations;
  const std::size_t elements = model.elements.size();
  result.element_b.resize(elements);
  result.centroid.resize(elements);
  result.volume.resize(elements);
  double local[4];
  for (std::size_t e = 0; e < elements; ++e) {
    const PlaneElement& element = model.elements[e];
    const ElementCorners corners = problem.corners(element);
    const ShapeCheck shape = CheckShape(corners);
    for (int k = 0; k < element.node_count; ++k) local[k] = solution.potential[element.nodes[k]];
    const double x = shape.centroid_x, y = shape.centroid_y;
    result.element_b[e] =
        FluxDensityAt(corners, local, model.axisymmetric, ReferenceOf(corners, x, y));
    result.centroid[e] = {x, y};
    result.volume[e] = model.axisymmetric ? 2 * std::numbers::pi * x * shape.area : shape.area;
  }
  result.potential = std::move(solution.potential);
  return result;
}

double FluxFunction(const SolverModel& model, const SolveResult& result, std::size_t node) {
  // A held node's potential is 0 and stays 0, on the axis too.
  const double x = model.nodes[node].x;
  return x > 0 ? result.potential[node] * (2 * std::numbers::pi * x) : 0.0;
}

}  // namespace sheet
