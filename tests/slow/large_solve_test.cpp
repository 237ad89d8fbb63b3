// The solve on a million nodes: a structured mesh made in memory (1000 x
// 1000 quadrilaterals, or twice as many triangles) of air with an iron block
// and a coil beside it, linear and saturating. Its field is held to the
// stored energy of each case, as this solver first found it (and the two
// element shapes to each other); its times are printed and bounded loosely,
// so that only a solve gone quadratic (an ordering lost, a search in the
// assembly) fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "solve/solver_model.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

constexpr int kCells = 1000;

SolverModel LargeModel(bool triangles, bool saturating) {
  SolverModel model;
  testing::SolverGrid grid{.nx = kCells, .ny = kCells, .width = 1, .height = 1};
  grid.triangles = triangles;
  // Iron in [0.3, 0.5] x [0.3, 0.7], the coil in [0.55, 0.65] x [0.4, 0.6].
  grid.region = [](int i, int j) {
    const double x = (i + 0.5) / kCells, y = (j + 0.5) / kCells;
    if (x > 0.3 && x < 0.5 && y > 0.3 && y < 0.7) return 1;
    if (x > 0.55 && x < 0.65 && y > 0.4 && y < 0.6) return 2;
    return 0;
  };
  grid.AddTo(model);
  model.materials = {testing::LinearMaterial(1),
                     saturating ? testing::IronMaterial(2) : testing::LinearMaterial(2, 1000)};
  model.regions = {{.material = 0}, {.material = 1}, {.material = 0, .current = 2e5}};
  return model;
}

struct LargeCase {
  bool triangles, saturating;
  double energy;  // J/m
};

TEST(LargeSolve, MillionNodes) {
  const LargeCase cases[] = {
      {false, false, 10876.949979329758},
      {false, true, 10883.223041748464},
      {true, false, 10876.615219854528},
      {true, true, 10883.062360641663},
  };
  double energies[2][2] = {};
  for (const LargeCase& c : cases) {
    {
      const bool triangles = c.triangles, saturating = c.saturating;
      const SolverModel model = LargeModel(triangles, saturating);
      SolveOptions options;
      options.verbose = true;
      int steps = 0;
      options.report = [&](std::string_view) { ++steps; };
      const auto start = std::chrono::steady_clock::now();
      const SolveResult result = testing::Solve(model, options);
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      double largest = 0;
      for (const auto& b : result.element_b) largest = std::max(largest, std::hypot(b[0], b[1]));
      std::printf(
          "%zu nodes, %zu %s, %s: %.1f s, %d Newton steps (%d factorisations), largest B %.2f T, "
          "energy %.17g J/m (%.2e from the known figure)\n",
          model.nodes.size(), model.elements.size(), triangles ? "triangles" : "quadrilaterals",
          saturating ? "saturating iron" : "linear iron", seconds, result.newton_steps,
          result.factorisations, largest, result.stored_energy,
          std::fabs(result.stored_energy - c.energy) / c.energy);
      EXPECT_EQ(steps, result.newton_steps);
      EXPECT_EQ(result.factorisations + result.iterated_steps, result.newton_steps);
      EXPECT_LT(result.relative_residual, options.tolerance);
      EXPECT_NEAR(result.stored_energy, c.energy, 1e-9 * c.energy);
      energies[triangles][saturating] = result.stored_energy;
      EXPECT_LT(seconds, saturating ? 600 : 120);
    }
  }
  // Two meshes of one field: their energies agree to the discretisation.
  for (const bool saturating : {false, true}) {
    const double quadrilaterals = energies[0][saturating], triangles = energies[1][saturating];
    std::printf("%s: triangles and quadrilaterals %.2e apart\n",
                saturating ? "saturating" : "linear",
                std::fabs(triangles - quadrilaterals) / quadrilaterals);
    EXPECT_NEAR(triangles, quadrilaterals, 1e-3 * quadrilaterals);
  }
}

}  // namespace
}  // namespace sheet
