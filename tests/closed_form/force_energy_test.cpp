// The solve's summary (forces, torque, energies, flux per turn) held against
// closed forms, on meshes that Gmsh makes as the test runs (tests/closed_form/geo/
// disks.geo). Each check prints one line: its name, the closed form, the
// computed figure and their relative error, which it bounds.
//   - two parallel round wires: mu0 I1 I2 / 2 pi d, with the outer disk's images
//   - a round wire's energy and coenergy in a disk of air
//   - a wire beside a linear iron half space: its image (mur - 1) / (mur + 1) I
//   - two coaxial loops: the axial force I1 I2 dM/dz, M with elliptic integrals
//   - a round magnet in a pair of conductors: its torque against the change of
//     the coenergy with the angle of its remanence
//   - the inductance per metre of a two-wire line from the flux per turn
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "solve/solve_summary.h"
#include "solve/solver_model.h"
#include "tests/support/gmsh_solver_model.h"
#include "tests/support/solver_models.h"
#include "tests/support/test_dir.h"

namespace sheet {
namespace {

using testing::GmshParameter;

constexpr double kPi = std::numbers::pi;
const std::string kDisks = std::string(SOLVE_GEO_DIR) + "/disks.geo";

// Prints the check's line and gives the relative error.
double Compare(const std::string& name, double closed_form, double computed, const char* unit) {
  const double error = std::fabs(computed - closed_form) / std::fabs(closed_form);
  std::printf("check: %s: closed form %.6g %s, computed %.6g %s, relative error %.2e\n",
              name.c_str(), closed_form, unit, computed, unit, error);
  return error;
}

// A line current in the plane: where it is and what it carries.
struct LineCurrent {
  double x = 0, y = 0, current = 0;
};

// B at (x, y) of a line current in open space.
std::array<double, 2> FieldOf(const LineCurrent& line, double x, double y) {
  const double dx = x - line.x, dy = y - line.y;
  const double scale = kMu0 * line.current / (2 * kPi * (dx * dx + dy * dy));
  return {-scale * dy, scale * dx};
}

// The force per metre on round wire j among `wires` in a disk of radius R held
// at A = 0: its current times the field at its centre of all else, the other
// wires and every wire's image (-I at R^2 / |p| along p). Both are exact for
// round wires of uniform current: the field of the rest is harmonic in the
// wire, its mean over the section its value at the centre.
std::array<double, 2> ForceInDisk(const std::vector<LineCurrent>& wires, std::size_t j, double R) {
  double bx = 0, by = 0;
  const auto add = [&](const LineCurrent& line) {
    const auto b = FieldOf(line, wires[j].x, wires[j].y);
    bx += b[0];
    by += b[1];
  };
  for (std::size_t k = 0; k < wires.size(); ++k) {
    if (k != j) add(wires[k]);
    const double distance2 = wires[k].x * wires[k].x + wires[k].y * wires[k].y;
    if (distance2 > 0) {
      const double scale = R * R / distance2;
      add({wires[k].x * scale, wires[k].y * scale, -wires[k].current});
    }
  }
  return {-wires[j].current * by, wires[j].current * bx};
}

struct Solved {
  SolverModel model;
  SolveResult result;
  SolveSummary summary;
};

// Meshes disks.geo with the parameters, gives the regions and materials,
// solves (linear: one Newton step) and summarises with the groups.
Solved SolveDisks(const std::vector<GmshParameter>& parameters,
                  std::vector<SolverMaterial> materials, std::vector<SolverRegion> regions,
                  bool axisymmetric = false,
                  const std::vector<std::vector<std::int32_t>>& groups = {}) {
  const testing::TempDir dir;
  Solved solved;
  solved.model = testing::MeshWithGmsh(dir.path(), kDisks, parameters);
  solved.model.axisymmetric = axisymmetric;
  solved.model.materials = std::move(materials);
  solved.model.regions = std::move(regions);
  solved.result = testing::Solve(solved.model);
  EXPECT_EQ(solved.result.newton_steps, 1);
  solved.summary = testing::Summarise(solved.model, solved.result, groups);
  return solved;
}

struct WirePair {
  double current1, current2;
  bool quads;
  // Of the forces' errors, their sum and their transverse parts, relative to
  // the force: the larger current's own field makes most of the error.
  double bound;
};

// Wires of radius 2 mm, 20 mm apart, in a disk of 0.5 m: the force on each
// against the closed form with the disk's images (which change it by up to
// 3e-3 here, a wire's own image by its current squared), the two opposite:
// the force on the pair as a group is the sum of the two.
TEST(SolveForceEnergy, TwoParallelWires) {
  constexpr double a = 0.002, d = 0.02, R = 0.5;
  for (const WirePair pair :
       {WirePair{1000, 1000, false, 0.003}, WirePair{1000, -2500, false, 0.008},
        WirePair{1000, 1000, true, 0.004}}) {
    const Solved solved = SolveDisks({{"n", 2},
                                      {"x1", -d / 2},
                                      {"a1", a},
                                      {"x2", d / 2},
                                      {"a2", a},
                                      {"R", R},
                                      {"h", 0.0004},
                                      {"growth", 0.05},
                                      {"h_out", 0.05},
                                      {"quads", pair.quads ? 1.0 : 0.0}},
                                     {testing::LinearMaterial(1)},
                                     {{.material = 0, .current = pair.current1},
                                      {.material = 0, .current = pair.current2},
                                      {.material = 0}},
                                     false, {{0, 1}});
    const std::vector<LineCurrent> wires = {{-d / 2, 0, pair.current1}, {d / 2, 0, pair.current2}};
    const double open_space = kMu0 * pair.current1 * pair.current2 / (2 * kPi * d);
    const std::string name = "two wires, " + std::to_string(static_cast<int>(pair.current1)) +
                             " A and " + std::to_string(static_cast<int>(pair.current2)) + " A" +
                             (pair.quads ? ", quadrilaterals" : "");
    std::printf("%s: mu0 I1 I2 / 2 pi d %.6g N/m (%s)\n", name.c_str(), open_space,
                open_space > 0 ? "attracting" : "repelling");
    const auto& regions = solved.summary.regions;
    for (std::size_t j = 0; j < 2; ++j) {
      const auto exact = ForceInDisk(wires, j, R);
      EXPECT_LT(Compare(name + ", force on wire " + std::to_string(j + 1), exact[0],
                        regions[j].force_x, "N/m"),
                pair.bound);
      EXPECT_LT(std::fabs(regions[j].force_y), pair.bound * std::fabs(exact[0]));
      // Attracting: wire 1 (on the left) is pulled to the right.
      const double toward_the_other = j == 0 ? regions[j].force_x : -regions[j].force_x;
      EXPECT_EQ(toward_the_other > 0, open_space > 0);
    }
    const double sum = regions[0].force_x + regions[1].force_x;
    std::printf("%s: sum of the forces %.3g N/m, %.2e of either\n", name.c_str(), sum,
                std::fabs(sum / regions[0].force_x));
    EXPECT_LT(std::fabs(sum), pair.bound * std::fabs(regions[0].force_x));
    EXPECT_NEAR(solved.summary.groups[0].force_x, sum, 1e-9 * std::fabs(regions[0].force_x));
  }
}

// mu0 I^2 / 4 pi (ln(R / a) + 1/4) per metre; energy and coenergy equal in
// linear air.
TEST(SolveForceEnergy, WireEnergyInAirDisk) {
  constexpr double a = 0.005, R = 0.2, current = 1000;
  const Solved solved = SolveDisks(
      {{"n", 1}, {"x1", 0}, {"a1", a}, {"R", R}, {"h", 0.0005}, {"growth", 0.05}, {"h_out", 0.02}},
      {testing::LinearMaterial(1)}, {{.material = 0, .current = current}, {.material = 0}});
  const double exact = kMu0 * current * current / (4 * kPi) * (std::log(R / a) + 0.25);
  const RegionSummary& total = solved.summary.total;
  EXPECT_LT(Compare("wire in an air disk, energy", exact, total.energy, "J/m"), 1.2e-3);
  EXPECT_LT(Compare("wire in an air disk, coenergy", exact, total.coenergy, "J/m"), 1.2e-3);
  EXPECT_NEAR(total.energy, total.coenergy, 1e-9 * exact);
  EXPECT_NEAR(total.energy, solved.result.stored_energy, 1e-6 * exact);
}

// A wire at height s above a linear iron half space (the lower half of a disk
// of radius 200 s held at A = 0, whose images change the force by about
// 1e-4): pulled down by its image, (mur - 1) / (mur + 1) I at 2 s.
TEST(SolveForceEnergy, WireBesideIron) {
  constexpr double a = 0.002, s = 0.01, R = 2, current = 1000;
  for (const double relative_permeability : {9.0, 1000.0}) {
    const Solved solved =
        SolveDisks({{"n", 1},
                    {"x1", 0},
                    {"y1", s},
                    {"a1", a},
                    {"R", R},
                    {"h", 0.0004},
                    {"growth", 0.05},
                    {"h_out", 0.2},
                    {"iron", 1}},
                   {testing::LinearMaterial(1), testing::LinearMaterial(2, relative_permeability)},
                   {{.material = 0, .current = current}, {.material = 0}, {.material = 1}});
    const double image = (relative_permeability - 1) / (relative_permeability + 1);
    const double exact = -image * kMu0 * current * current / (2 * kPi * 2 * s);
    const RegionSummary& wire = solved.summary.regions[0];
    char name[64];
    std::snprintf(name, sizeof name, "wire beside iron of mur %g", relative_permeability);
    EXPECT_LT(Compare(name, exact, wire.force_y, "N/m"), 2.5e-3);
    EXPECT_LT(std::fabs(wire.force_x), 4e-3 * std::fabs(exact));
  }
}

// The mutual inductance of two coaxial circular filaments of radii r1, r2,
// z apart.
double MutualInductance(double r1, double r2, double z) {
  const double k = std::sqrt(4 * r1 * r2 / ((r1 + r2) * (r1 + r2) + z * z));
  return kMu0 * std::sqrt(r1 * r2) *
         ((2 / k - k) * std::comp_ellint_1(k) - 2 / k * std::comp_ellint_2(k));
}

// Loops of 1 mm round section, radii 50 and 40 mm, 20 mm apart, in a half
// disk of 1 m: the axial force on each, I1 I2 dM/dz, dM/dz by a central
// difference of the closed form (step 1e-6 m: 1e-9 of it). The lower loop's
// larger current makes the larger error in the force on it, by its own field.
TEST(SolveForceEnergy, CoaxialLoops) {
  constexpr double a = 0.001, r1 = 0.05, r2 = 0.04, z = 0.02, R = 1;
  constexpr double current1 = 1000, current2 = -400;
  const Solved solved = SolveDisks(
      {{"n", 2},
       {"x1", r1},
       {"y1", 0},
       {"a1", a},
       {"x2", r2},
       {"y2", z},
       {"a2", a},
       {"R", R},
       {"h", 0.0002},
       {"growth", 0.05},
       {"h_out", 0.1},
       {"axisymmetric", 1}},
      {testing::LinearMaterial(1)},
      {{.material = 0, .current = current1}, {.material = 0, .current = current2}, {.material = 0}},
      true);
  constexpr double step = 1e-6;
  const double slope =
      (MutualInductance(r1, r2, z + step) - MutualInductance(r1, r2, z - step)) / (2 * step);
  // Loop 2 above loop 1: opposite currents repel it upwards.
  const double exact = current1 * current2 * slope;
  const auto& regions = solved.summary.regions;
  EXPECT_LT(Compare("coaxial loops, axial force on the upper loop", exact, regions[1].force_y, "N"),
            1e-3);
  EXPECT_LT(
      Compare("coaxial loops, axial force on the lower loop", -exact, regions[0].force_y, "N"),
      8e-3);
  EXPECT_GT(regions[1].force_y, 0);
  // A ring's radial forces cancel, and it has no torque about the axis.
  for (const RegionSummary& loop : {regions[0], regions[1]}) {
    EXPECT_EQ(loop.force_x, 0);
    EXPECT_EQ(loop.torque, 0);
  }
}

// A round magnet (radius 15 mm, 1 T, mur 1.05) at the centre of two
// conductors 80 mm apart carrying +-I, whose field there is along x: its
// torque against dW'/dtheta, W' the coenergy at the remanence's angle theta
// +-1 degree, all on one mesh.
TEST(SolveForceEnergy, MagnetTorqueAgainstCoenergy) {
  constexpr double remanence = 1.0, current = 5000;
  const testing::TempDir dir;
  SolverModel model = testing::MeshWithGmsh(dir.path(), kDisks,
                                            {{"n", 3},
                                             {"x1", 0},
                                             {"y1", 0.04},
                                             {"a1", 0.01},
                                             {"x2", 0},
                                             {"y2", -0.04},
                                             {"a2", 0.01},
                                             {"x3", 0},
                                             {"y3", 0},
                                             {"a3", 0.015},
                                             {"R", 0.3},
                                             {"h", 0.001},
                                             {"growth", 0.05},
                                             {"h_out", 0.03}});
  model.materials = {testing::LinearMaterial(1), testing::MagnetMaterial(2, remanence, 1.05)};
  const auto solve_at = [&](double degrees) {
    const double theta = degrees * kPi / 180;
    model.regions = {{.material = 0, .current = current},
                     {.material = 0, .current = -current},
                     {.material = 1,
                      .magnet_d1 = std::cos(theta),
                      .magnet_d2 = std::sin(theta),
                      .remanence = remanence},
                     {.material = 0}};
    return testing::Summarise(model, testing::Solve(model));
  };
  for (const double degrees : {60.0, 240.0}) {
    const SolveSummary at = solve_at(degrees);
    const double slope =
        (solve_at(degrees + 1).total.coenergy - solve_at(degrees - 1).total.coenergy) /
        (2 * kPi / 180);
    char name[64];
    std::snprintf(name, sizeof name, "magnet at %g degrees, torque against dW'/dtheta", degrees);
    EXPECT_LT(Compare(name, slope, at.regions[2].torque, "N m/m"), 5e-4);
    // The field along +x turns the magnet back towards it.
    EXPECT_EQ(at.regions[2].torque < 0, degrees < 180);
  }
}

// Go and return wires (radius 1 mm, 20 mm apart) in a disk of radius R held
// at A = 0: L = (Phi_go - Phi_return) / I = mu0 / pi (ln(d / a) + 1/4) in
// open space, the disk adding mu0 / pi ln((R^2 - s^2) / (R^2 + s^2)),
// s = d / 2 (the wires' images): -2e-9 H/m, 0.15 %, at R = 0.2 m.
TEST(SolveForceEnergy, TwoWireLineInductance) {
  constexpr double a = 0.001, d = 0.02, R = 0.2, current = 100;
  const Solved solved = SolveDisks(
      {{"n", 2},
       {"x1", -d / 2},
       {"a1", a},
       {"x2", d / 2},
       {"a2", a},
       {"R", R},
       {"h", 0.0002},
       {"growth", 0.05},
       {"h_out", 0.02}},
      {testing::LinearMaterial(1)},
      {{.material = 0, .current = current}, {.material = 0, .current = -current}, {.material = 0}});
  const double s = d / 2;
  const double open_space = kMu0 / kPi * (std::log(d / a) + 0.25);
  const double disk = kMu0 / kPi * std::log((R * R - s * s) / (R * R + s * s));
  std::printf("two-wire line: open space %.6g H/m, the disk adds %.3g H/m\n", open_space, disk);
  const auto& regions = solved.summary.regions;
  const double computed = (regions[0].flux_per_turn - regions[1].flux_per_turn) / current;
  EXPECT_LT(Compare("two-wire line, inductance", open_space + disk, computed, "H/m"), 2.5e-3);
  // The energy says the same: W = L I^2 / 2.
  EXPECT_LT(Compare("two-wire line, 2 W / I^2", open_space + disk,
                    2 * solved.summary.total.energy / (current * current), "H/m"),
            2.5e-3);
}

}  // namespace
}  // namespace sheet
