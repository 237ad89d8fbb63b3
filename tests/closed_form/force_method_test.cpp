// The force of the solve's summary where the material about the part is not
// air: two parallel wires in a linear medium of relative permeability mur
// attract each other with mu0 mur I^2 / 2 pi d. The elements about each wire
// are of that medium, so the stress must be the medium's own (H B^T - w' I):
// the vacuum stress of the medium's B gives mur times the force. The
// medium's region, whose nodes border the coils, is pushed nearly not at
// all. And a magnet's co-energy, whose derivative with its angle is the
// torque on it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "solve/bh_curve.h"
#include "solve/solve_summary.h"
#include "tests/support/gmsh_solver_model.h"
#include "tests/support/solver_models.h"
#include "tests/support/test_dir.h"

namespace sheet {
namespace {

const std::string kWires = std::string(SOLVE_GEO_DIR) + "/wires.geo";

TEST(SolveSummaryForce, ParallelWiresInALinearMedium) {
  constexpr double current = 1000, distance = 0.02;
  for (const double quads : {0.0, 1.0}) {
    for (const double relative_permeability : {1.0, 100.0}) {
      const testing::TempDir dir;
      SolverModel model =
          testing::MeshWithGmsh(dir.path(), kWires, {{"h", 0.0005}, {"quads", quads}});
      model.materials = {testing::LinearMaterial(1, relative_permeability)};
      model.regions = {{.material = 0},
                       {.material = 0, .current = current},
                       {.material = 0, .current = current}};
      const SolveSummary summary = testing::Summarise(model, testing::Solve(model));
      const double exact =
          relative_permeability * kMu0 * current * current / (2 * std::numbers::pi * distance);
      // The wire at -x is pulled toward +x, the one at +x toward -x.
      const double left = summary.regions[1].force_x / exact - 1;
      const double right = -summary.regions[2].force_x / exact - 1;
      const double medium = std::hypot(summary.regions[0].force_x, summary.regions[0].force_y);
      std::printf("wires in mur %g, %s: force error %.2e and %.2e, the medium's force %.2e of it\n",
                  relative_permeability, quads ? "quadrilaterals" : "triangles", left, right,
                  medium / exact);
      EXPECT_LT(std::fabs(left), 0.01);
      EXPECT_LT(std::fabs(right), 0.01);
      EXPECT_LT(std::fabs(summary.regions[1].force_y), 0.01 * exact);
      EXPECT_LT(medium, 0.03 * exact);
    }
  }
}

}  // namespace
}  // namespace sheet

namespace sheet {
namespace {

// A magnet's co-energy is the one whose derivative with the magnet's angle,
// at fixed currents, is the torque on it: a round magnet about the origin
// beside a wire, turned a little either way.
TEST(SolveSummaryForce, MagnetTorqueIsTheCoEnergysAngleDerivative) {
  const testing::TempDir dir;
  const SolverModel mesh = testing::MeshWithGmsh(
      dir.path(), kWires, {{"h", 0.0005}, {"a", 0.005}, {"x1", 0}, {"x2", 0.02}});
  const auto coenergy_and_torque = [&](double angle) {
    SolverModel model = mesh;
    model.materials = {testing::LinearMaterial(1), testing::MagnetMaterial(2, 1.2, 1.05)};
    model.regions = {{.material = 0},
                     {.material = 1,
                      .magnet_d1 = std::cos(angle),
                      .magnet_d2 = std::sin(angle),
                      .remanence = 1.2},
                     {.material = 0, .current = 2000}};
    const SolveSummary summary = testing::Summarise(model, testing::Solve(model));
    return std::array<double, 2>{summary.total.coenergy, summary.regions[1].torque};
  };
  constexpr double angle = 0.3, step = 1e-3;
  const double derivative =
      (coenergy_and_torque(angle + step)[0] - coenergy_and_torque(angle - step)[0]) / (2 * step);
  const double torque = coenergy_and_torque(angle)[1];
  std::printf("magnet: dW'/dangle %.6g, torque %.6g\n", derivative, torque);
  EXPECT_NEAR(torque, derivative, 0.01 * std::fabs(derivative));
}

}  // namespace
}  // namespace sheet
