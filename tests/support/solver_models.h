// Materials and small structured models for the tests of the solve, made in
// memory, and their solve and summary.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "solve/bh_curve.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"
#include "solve/solve_summary.h"
#include "solve/solver_model.h"

namespace sheet::testing {

// A linear material: the points (0, 0) and (1, mu0 mur).
inline SolverMaterial LinearMaterial(std::int32_t number, double relative_permeability = 1) {
  return {number, false, {{0, 0}, {1, kMu0 * relative_permeability}}};
}

// A soft iron's curve, saturating near 2 T, of initial relative permeability
// about 6400.
inline SolverMaterial IronMaterial(std::int32_t number) {
  return {number,
          false,
          {{0, 0},
           {100, 0.8},
           {200, 1.1},
           {400, 1.3},
           {800, 1.42},
           {1600, 1.52},
           {3200, 1.62},
           {6400, 1.72},
           {12800, 1.82},
           {25600, 1.94},
           {51200, 2.06},
           {102400, 2.2}}};
}

// A magnet of recoil permeability mur: the curve's last two points are
// (-Hc, 0) and (0, Br) with B in 1e-4 T, Hc = Br / (mu0 mur).
inline SolverMaterial MagnetMaterial(std::int32_t number, double remanence,
                                     double relative_permeability) {
  return {number, true, {{-remanence / (kMu0 * relative_permeability), 0}, {0, remanence * 1e4}}};
}

// The solve of a model made in memory: its problem set up, then solved.
inline SolveResult Solve(const SolverModel& model, const SolveOptions& options = {}) {
  const MagnetostaticProblem problem(model);
  return SolveMagnetostatics(problem, options);
}

// The summary of a solve of `model`; `groups` as --force-on's, region
// indices from 0.
inline SolveSummary Summarise(const SolverModel& model, const SolveResult& result,
                              const std::vector<std::vector<std::int32_t>>& groups = {}) {
  const MagnetostaticProblem problem(model);
  return SummariseSolve(problem, result, groups);
}

// nx by ny square cells over [x0, x0 + width] x [y0, y0 + height], each a
// quadrilateral, or two triangles with `triangles`; region(i, j) for the
// cell in column i, row j. Node (i, j) is j * (nx + 1) + i.
struct SolverGrid {
  int nx = 4, ny = 4;
  double x0 = 0, y0 = 0, width = 1, height = 1;
  bool triangles = false;
  std::function<std::int32_t(int, int)> region = [](int, int) { return 0; };

  std::int32_t Node(int i, int j) const { return j * (nx + 1) + i; }

  void AddTo(SolverModel& model) const {
    for (int j = 0; j <= ny; ++j) {
      for (int i = 0; i <= nx; ++i) {
        model.nodes.push_back({x0 + width * i / nx, y0 + height * j / ny});
      }
    }
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const std::int32_t a = Node(i, j), b = Node(i + 1, j), c = Node(i + 1, j + 1),
                           d = Node(i, j + 1);
        if (triangles) {
          model.elements.push_back({3, {a, b, c, 0}, region(i, j)});
          model.elements.push_back({3, {a, c, d, 0}, region(i, j)});
        } else {
          model.elements.push_back({4, {a, b, c, d}, region(i, j)});
        }
      }
    }
  }
};

}  // namespace sheet::testing
