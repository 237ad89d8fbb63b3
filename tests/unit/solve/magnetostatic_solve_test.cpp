// Whole solves of small models made in memory, for what holds whatever the
// mesh: the way round an element goes does not matter, a model without
// sources has no field, an axisymmetric model's flux function is zero on the
// axis and its volumes are rings, and a linear model takes one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"
#include "solve/solver_model.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

using testing::Solve;
using testing::SolverGrid;

// An iron square with a coil in its middle, in air: 12 x 12 cells of 1 cm.
SolverModel IronAndCoil(bool triangles, bool axisymmetric) {
  SolverModel model;
  model.axisymmetric = axisymmetric;
  SolverGrid grid{.nx = 12, .ny = 12, .width = 0.12, .height = 0.12};
  grid.triangles = triangles;
  grid.region = [](int i, int j) {
    if (i >= 5 && i < 7 && j >= 5 && j < 7) return 2;
    if (i >= 3 && i < 9 && j >= 3 && j < 9) return 1;
    return 0;
  };
  grid.AddTo(model);
  model.materials = {testing::LinearMaterial(1), testing::IronMaterial(2)};
  model.regions = {{.material = 0}, {.material = 1}, {.material = 0, .current = 3000}};
  return model;
}

TEST(MagnetostaticSolve, ElementsMayGoEitherWayRound) {
  for (const bool triangles : {false, true}) {
    for (const bool axisymmetric : {false, true}) {
      SCOPED_TRACE(std::string(triangles ? "triangles" : "quadrilaterals") +
                   (axisymmetric ? ", axisymmetric" : ", planar"));
      SolverModel model = IronAndCoil(triangles, axisymmetric);
      const SolveResult forward = Solve(model);
      // Every other element turned round, its first node kept.
      for (std::size_t e = 0; e < model.elements.size(); e += 2) {
        PlaneElement& element = model.elements[e];
        std::swap(element.nodes[1], element.nodes[element.node_count - 1]);
      }
      const SolveResult turned = Solve(model);
      EXPECT_GT(forward.newton_steps, 1);
      double largest = 0;
      for (const double value : forward.potential) largest = std::max(largest, std::fabs(value));
      for (std::size_t k = 0; k < model.nodes.size(); ++k) {
        ASSERT_NEAR(turned.potential[k], forward.potential[k], 1e-9 * largest) << "node " << k;
      }
      for (std::size_t e = 0; e < model.elements.size(); ++e) {
        EXPECT_NEAR(turned.element_b[e][0], forward.element_b[e][0], 1e-9);
        EXPECT_NEAR(turned.element_b[e][1], forward.element_b[e][1], 1e-9);
        EXPECT_EQ(turned.volume[e], forward.volume[e]);
      }
      EXPECT_NEAR(turned.stored_energy, forward.stored_energy, 1e-9 * forward.stored_energy);
    }
  }
}

TEST(MagnetostaticSolve, NoSourcesNoField) {
  SolverModel model = IronAndCoil(false, false);
  model.regions[2].current = 0;
  const SolveResult result = Solve(model);
  EXPECT_EQ(result.newton_steps, 0);
  EXPECT_EQ(result.stored_energy, 0);
  for (const double value : result.potential) EXPECT_EQ(value, 0);
  for (const auto& b : result.element_b) EXPECT_EQ(std::hypot(b[0], b[1]), 0);
}

TEST(MagnetostaticSolve, AxisymmetricFluxFunctionAndRings) {
  const SolverModel model = IronAndCoil(true, true);
  const SolveResult result = Solve(model);
  double volume = 0;
  for (const double v : result.volume) volume += v;
  // The grid turned about the axis: a cylinder of radius and height 12 cm.
  EXPECT_NEAR(volume, std::numbers::pi * 0.12 * 0.12 * 0.12, 1e-15);
  for (std::size_t k = 0; k < model.nodes.size(); ++k) {
    const bool boundary = model.nodes[k].x == 0 || model.nodes[k].x > 0.1199 ||
                          model.nodes[k].y < 1e-9 || model.nodes[k].y > 0.1199;
    const double flux = FluxFunction(model, result, k);
    if (boundary) {
      EXPECT_EQ(result.potential[k], 0) << "node " << k;
      EXPECT_EQ(flux, 0) << "node " << k;
    } else {
      EXPECT_GT(result.potential[k], 0) << "node " << k;
      EXPECT_EQ(flux, result.potential[k] * (2 * std::numbers::pi * model.nodes[k].x));
    }
  }
}

TEST(MagnetostaticSolve, LinearModelTakesOneStep) {
  SolverModel model = IronAndCoil(false, false);
  model.materials[1] = testing::LinearMaterial(2, 1000);
  SolveOptions options;
  options.verbose = true;
  std::vector<std::string> lines;
  options.report = [&](std::string_view line) { lines.emplace_back(line); };
  const SolveResult result = Solve(model, options);
  EXPECT_EQ(result.newton_steps, 1);
  EXPECT_LT(result.relative_residual, 1e-12);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("step 1: residual ", 0), 0u) << lines[0];
}

// Late Newton steps solve their tangent by iterations on an earlier
// factorisation; the solve still reaches its tolerance, and the field it
// gives is the one a tighter solve gives.
TEST(MagnetostaticSolve, SaturatedModelReusesAFactorisationAndConverges) {
  SolverModel model = IronAndCoil(true, false);
  model.regions[2].current = 60000;  // deep into saturation
  SolveOptions options;
  options.verbose = true;
  std::vector<std::string> lines;
  options.report = [&](std::string_view line) { lines.emplace_back(line); };
  const SolveResult result = Solve(model, options);
  EXPECT_LT(result.relative_residual, options.tolerance);
  EXPECT_GT(result.iterated_steps, 0) << "every step factorised anew";
  EXPECT_GE(result.iterations, result.iterated_steps);
  EXPECT_EQ(result.factorisations + result.iterated_steps, result.newton_steps);
  // The steps' lines say so too.
  int iterated = 0;
  for (const std::string& line : lines) {
    if (line.find("iterations on an earlier factorisation") != std::string::npos) ++iterated;
  }
  EXPECT_EQ(iterated, result.iterated_steps);

  SolveOptions tight;
  tight.tolerance = 1e-13;
  const SolveResult reference = Solve(model, tight);
  double largest = 0, difference = 0;
  for (std::size_t n = 0; n < reference.potential.size(); ++n) {
    largest = std::max(largest, std::fabs(reference.potential[n]));
    difference = std::max(difference, std::fabs(result.potential[n] - reference.potential[n]));
  }
  EXPECT_LT(difference, 1e-7 * largest);
}

}  // namespace
}  // namespace sheet
