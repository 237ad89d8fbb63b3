// Newton's method on the energy functional, from zero potentials.
//
// Each step solves the tangent (the exact derivative of the residual: the
// differential reluctivity) for a correction, by a new factorisation or, when
// the tangent changed little, by a few conjugate-gradient iterations on an
// earlier one (solve/newton_solver.cpp), then a line
// search damps it: a step is taken whole when it lowers the functional
// enough (Armijo) or the residual's size, else shortened to near where the
// functional's slope along it, which rises (the functional is convex),
// crosses zero. That carries the solve from zero into deep saturation,
// where an undamped step overshoots by orders of magnitude.
//
// The solve has converged when the residual, relative to that at zero
// potentials (the sources' load), is below the tolerance. A linear model
// takes one step. No convergence within the allowed steps is a failure that
// says how far the solve got.
#pragma once

#include <vector>

#include "solve/region_laws.h"
#include "solve/solver_model.h"
#include "solve/system_layout.h"

namespace sheet {

struct NewtonOutcome {
  std::vector<double> potentials;  // per node: A_z, or A_phi
  int steps = 0;
  double relative_residual = 0;
  double stored_energy = 0;
};

// The layout may be renumbered into the factorisation's elimination order.
NewtonOutcome SolveNewton(const SolverModel& model, SystemLayout& layout, const RegionLaws& laws,
                          const SolveOptions& options);

}  // namespace sheet
