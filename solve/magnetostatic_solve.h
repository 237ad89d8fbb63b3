// The magnetostatic field of a problem (solve/magnetostatic_problem.h):
// Newton's method on its energy functional (solve/newton_solver.h), then the
// results per node and per element.
//
// A planar model's unknown is the vector potential A_z, per metre of depth;
// an axisymmetric model's is A_phi. A failure to converge, or a tangent that
// is not positive definite, ends the run (FatalExit) saying how far the
// solve got.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "solve/elimination_order.h"
#include "solve/linalg/sparse_cholesky.h"
#include "solve/magnetostatic_problem.h"

namespace sheet {

struct SolveOptions {
  double tolerance = 1e-8;  // on the residual relative to the sources' load
  int max_iterations = 50;  // Newton steps
  bool verbose = false;
  // With verbose, each Newton step's line ("step 3: residual 2.1e-04, largest
  // |B| 1.93 T") goes here; standard output when empty.
  std::function<void(std::string_view)> report;
  CholeskyBackend backend = CholeskyBackend::configured;
  EliminationOrdering ordering = EliminationOrdering::coordinates;
};

struct SolveResult {
  // Per node: planar A_z (Wb/m); axisymmetric A_phi (Wb/m). 0 where held.
  std::vector<double> potential;
  // Per element, B at its centroid (T): (Bx, By), or (Br, Bz).
  std::vector<std::array<double, 2>> element_b;
  std::vector<std::array<double, 2>> centroid;  // m
  // m^3: the area times 1 m (planar) or 2 pi r_centroid times the area.
  std::vector<double> volume;
  int newton_steps = 0;
  double relative_residual = 0;  // after the last step
  double stored_energy = 0;      // J (per metre of depth in a planar model)
  // How the Newton steps' linear systems were solved.
  int factorisations = 0;
  int iterated_steps = 0;  // by conjugate gradients on an earlier factorisation
  int iterations = 0;      // their iterations, in all
};

SolveResult SolveMagnetostatics(const MagnetostaticProblem& problem, const SolveOptions& options);

class MagnetostaticOperator;
struct SystemLayout;
class SparseCholesky;
class ReusedFactorisation;

// Solves one problem again and again, as a sweep does: its currents changed
// (MagnetostaticProblem::UpdateCurrents) or its air gap turned between
// solves. What does not change is made once: the unknowns' numbering, the
// matrix's pattern and its analysis for the factorisation; each solve starts
// from the last one's potentials, and its first step may iterate on the
// last factorisation.
class MagnetostaticSolver {
 public:
  // The problem outlives the solver.
  MagnetostaticSolver(const MagnetostaticProblem& problem, SolveOptions options);
  ~MagnetostaticSolver();

  // The currents of the problem changed.
  void CurrentsChanged();
  SolveResult Solve();

 private:
  const MagnetostaticProblem& problem_;
  SolveOptions options_;
  std::unique_ptr<SystemLayout> layout_;
  std::unique_ptr<SparseCholesky> cholesky_;
  std::unique_ptr<ReusedFactorisation> linear_solver_;
  std::unique_ptr<MagnetostaticOperator> operator_;
  std::vector<double> last_;  // the last solve's unknowns
};

// The flux function 2 pi r A_phi of an axisymmetric model's node (Wb), whose
// contours are flux lines; 0 on the axis.
double FluxFunction(const SolverModel& model, const SolveResult& result, std::size_t node);

}  // namespace sheet
