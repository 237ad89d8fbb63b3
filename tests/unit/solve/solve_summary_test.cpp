// The summary of a solve on small models made in memory: in a uniform field
// the energy, co-energy, |B| and flux per turn of each law in closed form and
// no force; the energy of a linear model half its ampere-turns times its
// fluxes per turn, and energy and co-energy adding up to them whatever the
// laws; the regions' forces adding up to 0; a group's row the sum of its
// regions'; a region centred in a symmetric field pushed neither way.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "fem/shape_check.h"
#include "solve/bh_curve.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"
#include "solve/solve_summary.h"
#include "solve/solver_model.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

using testing::Solve;
using testing::SolverGrid;
using testing::Summarise;

constexpr double kPi = std::numbers::pi;

std::string Describe(bool triangles, bool axisymmetric) {
  return std::string(triangles ? "triangles" : "quadrilaterals") +
         (axisymmetric ? ", axisymmetric" : ", planar");
}

// 4 x 4 cells over [0.1, 0.3] x [0, 0.2]; the middle 2 x 2 cells region 1
// ([0.15, 0.25] x [0.05, 0.15]), the rest region 0, of air.
SolverModel Block(bool triangles, bool axisymmetric, const SolverMaterial& material) {
  SolverModel model;
  model.axisymmetric = axisymmetric;
  SolverGrid grid{.nx = 4, .ny = 4, .x0 = 0.1, .width = 0.2, .height = 0.2};
  grid.triangles = triangles;
  grid.region = [](int i, int j) { return i >= 1 && i < 3 && j >= 1 && j < 3 ? 1 : 0; };
  grid.AddTo(model);
  model.materials = {testing::LinearMaterial(1), material};
  model.regions = {{.material = 0},
                   {.material = 1, .magnet_d1 = 0, .magnet_d2 = 1, .remanence = 1.2}};
  return model;
}

// The result of a uniform field B0 along y: A_z = -B0 x, or A_phi = B0 r / 2
// (the flux function pi B0 r^2).
SolveResult UniformField(const SolverModel& model, double b0) {
  SolveResult result;
  for (const PlanePoint& node : model.nodes) {
    result.potential.push_back(model.axisymmetric ? b0 * node.x / 2 : -b0 * node.x);
  }
  for (const PlaneElement& element : model.elements) {
    ElementCorners corners;
    corners.count = element.node_count;
    for (int k = 0; k < element.node_count; ++k) {
      corners.x[k] = model.nodes[element.nodes[k]].x;
      corners.y[k] = model.nodes[element.nodes[k]].y;
    }
    const ShapeCheck shape = CheckShape(corners);
    result.element_b.push_back({0, b0});
    result.centroid.push_back({shape.centroid_x, shape.centroid_y});
    result.volume.push_back(model.axisymmetric ? 2 * kPi * shape.centroid_x * shape.area
                                               : shape.area);
  }
  return result;
}

struct UniformLaw {
  const char* name;
  SolverMaterial material;
  double energy_density, coenergy_density;  // at 1.5 T
};

std::vector<UniformLaw> UniformLaws() {
  constexpr double b = 1.5;
  const SolverMaterial iron = testing::IronMaterial(7);
  const BhCurve curve(iron, "curve");
  const double h = curve.Inverse(b).h;
  // The magnet: Br 1.2 T along y, mu_r 1.05; H = (B - Br) / mu.
  const double mu = kMu0 * 1.05, magnet_h = (b - 1.2) / mu;
  return {
      {"air", testing::LinearMaterial(7), b * b / (2 * kMu0), b * b / (2 * kMu0)},
      {"linear iron", testing::LinearMaterial(7, 1000), b * b / (2000 * kMu0),
       b * b / (2000 * kMu0)},
      {"curve", iron, curve.Energy(b), b * h - curve.Energy(b)},
      {"magnet", testing::MagnetMaterial(7, 1.2, 1.05), mu * magnet_h * magnet_h / 2,
       mu * magnet_h * magnet_h / 2 + 1.2 * magnet_h + 1.2 * 1.2 / (2 * mu)},
  };
}

TEST(SolveSummary, UniformFieldInClosedForm) {
  constexpr double b0 = 1.5;
  for (const UniformLaw& law : UniformLaws()) {
    for (const bool triangles : {false, true}) {
      for (const bool axisymmetric : {false, true}) {
        SCOPED_TRACE(std::string(law.name) + ", " + Describe(triangles, axisymmetric));
        const SolverModel model = Block(triangles, axisymmetric, law.material);
        const SolveSummary summary = Summarise(model, UniformField(model, b0));
        ASSERT_EQ(summary.regions.size(), 2u);
        const RegionSummary& block = summary.regions[1];
        // The block's cross-section, and the volume it sweeps.
        const double area = 0.01;
        const double volume = axisymmetric ? 2 * kPi * 0.2 * area : area;
        EXPECT_NEAR(block.area, area, 1e-15);
        EXPECT_NEAR(block.energy, law.energy_density * volume, 1e-12 * law.energy_density);
        EXPECT_NEAR(block.coenergy, law.coenergy_density * volume,
                    1e-12 * std::fabs(law.coenergy_density));
        EXPECT_NEAR(block.mean_b, b0, 1e-14);
        EXPECT_EQ(block.max_b, b0);
        // The mean of -B0 x over x in [0.15, 0.25], or of pi B0 r^2.
        const double flux =
            axisymmetric ? kPi * b0 * (0.15 * 0.15 + 0.15 * 0.25 + 0.25 * 0.25) / 3 : -b0 * 0.2;
        EXPECT_NEAR(block.flux_per_turn, flux, 1e-14);
        // No force on a part inside a uniform field; none on the whole.
        const double scale = b0 * b0 / kMu0 * 0.1;
        for (const RegionSummary* row : {&block, &summary.total}) {
          EXPECT_NEAR(row->force_x, 0, 1e-12 * scale);
          EXPECT_NEAR(row->force_y, 0, 1e-12 * scale);
          EXPECT_NEAR(row->torque, 0, 1e-12 * scale);
        }
        EXPECT_NEAR(summary.total.area, 0.04, 1e-15);
        EXPECT_NEAR(summary.total.energy, summary.regions[0].energy + block.energy,
                    1e-12 * summary.total.energy);
      }
    }
  }
}

// 12 x 12 cells of 1 cm from x = 0.01: iron (region 2, index 1) in the middle,
// a magnet (region 3) and two coils (regions 4 and 5) beside it, in air.
SolverModel Actuator(bool triangles, bool axisymmetric, bool linear) {
  SolverModel model;
  model.axisymmetric = axisymmetric;
  SolverGrid grid{.nx = 12, .ny = 12, .x0 = 0.01, .width = 0.12, .height = 0.12};
  grid.triangles = triangles;
  grid.region = [](int i, int j) {
    if (j < 3 || j >= 9 || i < 2 || i >= 10) return 0;
    if (i < 4) return 3;
    if (i >= 8) return 4;
    if (j >= 7) return 2;
    return 1;
  };
  grid.AddTo(model);
  model.materials = {testing::LinearMaterial(1),
                     linear ? testing::LinearMaterial(2, 1000) : testing::IronMaterial(2),
                     testing::MagnetMaterial(3, 1.2, 1.05)};
  model.regions = {{.material = 0},
                   {.material = 1},
                   {.material = 2, .magnet_d1 = 1, .magnet_d2 = 0.5, .remanence = 1.2},
                   {.material = 0, .current = 2000},
                   {.material = 0, .current = -500}};
  if (linear) model.regions[2] = {.material = 0, .current = 800};
  return model;
}

double AmpereTurnsTimesFlux(const SolveSummary& summary) {
  double sum = 0;
  for (const RegionSummary& row : summary.regions) sum += row.ampere_turns * row.flux_per_turn;
  return sum;
}

TEST(SolveSummary, EnergyFromAmpereTurnsAndFluxPerTurn) {
  for (const bool linear : {true, false}) {
    for (const bool triangles : {false, true}) {
      for (const bool axisymmetric : {false, true}) {
        SCOPED_TRACE(std::string(linear ? "linear, " : "iron and magnet, ") +
                     Describe(triangles, axisymmetric));
        const SolverModel model = Actuator(triangles, axisymmetric, linear);
        SolveOptions options;
        options.tolerance = 1e-12;
        const SolveResult result = Solve(model, options);
        const SolveSummary summary = Summarise(model, result);
        const RegionSummary& total = summary.total;
        EXPECT_NEAR(total.energy, result.stored_energy, 1e-12 * result.stored_energy);
        // At equilibrium the integral of H . B is that of J a: the sum of
        // each region's ampere-turns times its flux per turn. The co-energy
        // from H = 0 is the one counted from the magnets' coercive points
        // less their nu Br^2 / 2.
        const double linkage = AmpereTurnsTimesFlux(summary);
        EXPECT_NEAR(total.energy + total.coenergy - total.remanent_coenergy, linkage,
                    1e-8 * std::fabs(linkage));
        if (!linear) {
          // Br 1.2 T, mu_r 1.05, over the magnet's 4 x 2 cells of 1 cm.
          const double density = 1.2 * 1.2 / (2 * kMu0 * 1.05);
          const double volume = axisymmetric ? 2 * kPi * 0.07 * 0.0008 : 0.0008;
          EXPECT_NEAR(summary.regions[2].remanent_coenergy, density * volume,
                      1e-12 * density * volume);
          EXPECT_EQ(total.remanent_coenergy, summary.regions[2].remanent_coenergy);
          EXPECT_GT(summary.regions[2].coenergy, 0);
        }
        if (linear) {
          EXPECT_NEAR(total.energy, linkage / 2, 1e-9 * total.energy);
          EXPECT_NEAR(total.coenergy, total.energy, 1e-9 * total.energy);
        }
      }
    }
  }
}

TEST(SolveSummary, ForcesAddUpToZeroAndGroupsToTheirRegions) {
  for (const bool triangles : {false, true}) {
    for (const bool axisymmetric : {false, true}) {
      SCOPED_TRACE(Describe(triangles, axisymmetric));
      const SolverModel model = Actuator(triangles, axisymmetric, false);
      const SolveResult result = Solve(model);
      const SolveSummary summary = Summarise(model, result, {{1, 2}, {4}, {3, 4}});
      double largest = 0;
      for (const RegionSummary& row : summary.regions) {
        largest = std::max({largest, std::fabs(row.force_x), std::fabs(row.force_y)});
        if (axisymmetric) {
          EXPECT_EQ(row.force_x, 0);
          EXPECT_EQ(row.torque, 0);
        }
      }
      EXPECT_GT(largest, 1);
      EXPECT_NEAR(summary.total.force_x, 0, 1e-12 * largest);
      EXPECT_NEAR(summary.total.force_y, 0, 1e-12 * largest);
      EXPECT_NEAR(summary.total.torque, 0, 1e-12 * largest);

      const std::vector<std::string> labels = {"1", "2", "3", "4", "5"};
      const std::vector<std::string> kinds = {"", "", "PMAG", "COIL", "COIL"};
      const std::vector<std::int32_t> materials = {1, 2, 3, 1, 1};
      ASSERT_EQ(summary.regions.size(), 5u);
      for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(summary.regions[r].label, labels[r]);
        EXPECT_EQ(summary.regions[r].kind, kinds[r]);
        EXPECT_EQ(summary.regions[r].material, materials[r]);
      }
      EXPECT_EQ(summary.total.label, "total");
      EXPECT_EQ(summary.total.kind, "");
      EXPECT_EQ(summary.total.material, 0);
      EXPECT_EQ(summary.total.ampere_turns, 1500);

      ASSERT_EQ(summary.groups.size(), 3u);
      const RegionSummary& group = summary.groups[0];
      const RegionSummary& iron = summary.regions[1];
      const RegionSummary& magnet = summary.regions[2];
      EXPECT_EQ(group.label, "group 2+3");
      EXPECT_EQ(group.kind, "group");
      EXPECT_EQ(group.material, 0);
      EXPECT_NEAR(group.area, iron.area + magnet.area, 1e-15);
      EXPECT_NEAR(group.energy, iron.energy + magnet.energy, 1e-12 * group.energy);
      EXPECT_NEAR(group.coenergy, iron.coenergy + magnet.coenergy, 1e-9 * std::fabs(group.energy));
      EXPECT_NEAR(group.force_x, iron.force_x + magnet.force_x, 1e-12 * largest);
      EXPECT_NEAR(group.force_y, iron.force_y + magnet.force_y, 1e-12 * largest);
      EXPECT_NEAR(group.torque, iron.torque + magnet.torque, 1e-12 * largest);
      EXPECT_EQ(group.max_b, std::max(iron.max_b, magnet.max_b));
      EXPECT_NEAR(
          group.flux_per_turn,
          (iron.flux_per_turn * iron.area + magnet.flux_per_turn * magnet.area) / group.area,
          1e-12 * std::fabs(group.flux_per_turn));
      // A group of one region is its row.
      EXPECT_EQ(summary.groups[1].label, "group 5");
      EXPECT_EQ(summary.groups[1].force_x, summary.regions[4].force_x);
      EXPECT_EQ(summary.groups[1].flux_per_turn, summary.regions[4].flux_per_turn);
      // A winding's go and return sides, with its ampere-turns in all.
      EXPECT_EQ(summary.groups[2].label, "group 4+5");
      EXPECT_EQ(summary.groups[2].ampere_turns, 1500);
    }
  }
}

// Iron centred between two equal coils: the field is mirrored about the
// middle, and the iron is pulled neither way; each coil toward it, equally.
TEST(SolveSummary, RegionInASymmetricFieldHasNoForce) {
  SolverModel model;
  SolverGrid grid{.nx = 12, .ny = 12, .x0 = -0.06, .y0 = -0.06, .width = 0.12, .height = 0.12};
  grid.region = [](int i, int j) {
    if (j < 5 || j >= 7) return 0;
    if (i == 2) return 2;
    if (i == 9) return 3;
    return i == 5 || i == 6 ? 1 : 0;
  };
  grid.AddTo(model);
  model.materials = {testing::LinearMaterial(1), testing::IronMaterial(2)};
  model.regions = {{.material = 0},
                   {.material = 1},
                   {.material = 0, .current = 3000},
                   {.material = 0, .current = 3000}};
  const SolveSummary summary = Summarise(model, Solve(model));
  const RegionSummary& iron = summary.regions[1];
  const RegionSummary& left = summary.regions[2];
  const RegionSummary& right = summary.regions[3];
  ASSERT_GT(left.force_x, 1);
  EXPECT_NEAR(iron.force_x, 0, 1e-9 * left.force_x);
  EXPECT_NEAR(iron.force_y, 0, 1e-9 * left.force_x);
  EXPECT_NEAR(iron.torque, 0, 1e-9 * left.force_x);
  EXPECT_NEAR(right.force_x, -left.force_x, 1e-9 * left.force_x);
  EXPECT_NEAR(right.force_y, left.force_y, 1e-9 * left.force_x);
}

// J x B over a region's elements from their centroid B: (-J By, J Bx), or
// (J Bz, -J Br) in an axisymmetric model.
std::array<double, 2> LorentzForce(const SolverModel& model, const SolveResult& result,
                                   std::size_t region) {
  double area = 0;
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    if (static_cast<std::size_t>(model.elements[e].region) != region) continue;
    const double r = result.centroid[e][0];
    area += model.axisymmetric ? result.volume[e] / (2 * kPi * r) : result.volume[e];
  }
  const double j = model.regions[region].current / area;
  const double sign = model.axisymmetric ? -1 : 1;
  std::array<double, 2> force = {0, 0};
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    if (static_cast<std::size_t>(model.elements[e].region) != region) continue;
    force[0] -= sign * j * result.element_b[e][1] * result.volume[e];
    force[1] += sign * j * result.element_b[e][0] * result.volume[e];
  }
  return force;
}

// A coil of mu0 beside iron and a magnet is pushed by J x B, as a planar
// triangle's one quadrature point gives it exactly; a coil in air by the
// virtual work, which comes near J x B, in either kind of model.
TEST(SolveSummary, CoilForceIsTheLorentzForce) {
  for (const bool axisymmetric : {false, true}) {
    SCOPED_TRACE(axisymmetric ? "axisymmetric" : "planar");
    SolverModel model = Actuator(true, axisymmetric, false);
    // Region 6, a coil in air above the rest: cells 5 and 6 of row 10.
    for (PlaneElement& element : model.elements) {
      const double y = model.nodes[element.nodes[0]].y + model.nodes[element.nodes[2]].y;
      const double x = model.nodes[element.nodes[0]].x + model.nodes[element.nodes[1]].x;
      if (y > 2 * 0.1 && y < 2 * 0.11 && x > 2 * 0.06 && x < 2 * 0.08) element.region = 5;
    }
    model.regions.push_back({.material = 0, .current = 3000});
    const SolveResult result = Solve(model);
    const SolveSummary summary = Summarise(model, result);
    for (const std::size_t coil : {3u, 4u, 5u}) {
      SCOPED_TRACE("region " + summary.regions[coil].label);
      const std::array<double, 2> lorentz = LorentzForce(model, result, coil);
      const double size = std::hypot(lorentz[0], lorentz[1]);
      std::printf("%s coil %zu: J x B (%.6g, %.6g), summary (%.6g, %.6g)\n",
                  axisymmetric ? "axisymmetric" : "planar", coil + 1, lorentz[0], lorentz[1],
                  summary.regions[coil].force_x, summary.regions[coil].force_y);
      ASSERT_GT(size, 1);
      // The air about region 6 is coarse: 2 cells of 1 cm.
      const double tolerance = coil == 5 ? 0.2 * size : axisymmetric ? 0.05 * size : 1e-12 * size;
      if (!axisymmetric) {
        EXPECT_NEAR(summary.regions[coil].force_x, lorentz[0], tolerance);
      }
      EXPECT_NEAR(summary.regions[coil].force_y, lorentz[1], tolerance);
    }
  }
}

}  // namespace
}  // namespace sheet
