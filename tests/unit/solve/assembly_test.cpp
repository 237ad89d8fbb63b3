// Assembly in parts, side by side on the threads, against assembly in one
// part: the same residual, tangent and energy, whatever the number of parts
// and whatever order the elements come in. The model mixes held boundary
// nodes, nonlinear iron and a coil (triangles, quadrilaterals or both), and
// its elements are numbered out of place order (as a mesher's may be), so
// that parts share many values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "solve/assembly.h"
#include "solve/magnetostatic_problem.h"
#include "solve/system_layout.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

enum class Shapes { triangles, quadrilaterals, mixed };

SolverModel ShuffledIronAndCoil(Shapes shapes) {
  SolverModel model;
  testing::SolverGrid grid{.nx = 30, .ny = 20, .width = 0.3, .height = 0.2};
  grid.triangles = shapes == Shapes::triangles;
  grid.region = [](int i, int j) {
    if (i >= 13 && i < 17 && j >= 8 && j < 12) return 2;
    if (i >= 8 && i < 22 && j >= 4 && j < 16) return 1;
    return 0;
  };
  grid.AddTo(model);
  if (shapes == Shapes::mixed) {
    // Every third quadrilateral cut into two triangles.
    const std::size_t quadrilaterals = model.elements.size();
    for (std::size_t e = 0; e < quadrilaterals; e += 3) {
      PlaneElement& quadrilateral = model.elements[e];
      const auto [a, b, c, d] = quadrilateral.nodes;
      model.elements.push_back({3, {a, c, d, 0}, quadrilateral.region});
      quadrilateral = {3, {a, b, c, 0}, quadrilateral.region};
    }
  }
  model.materials = {testing::LinearMaterial(1), testing::IronMaterial(2)};
  model.regions = {{.material = 0}, {.material = 1}, {.material = 0, .current = 3000}};
  // A fixed scramble of the element order.
  const std::size_t count = model.elements.size();
  for (std::size_t e = 0; e < count; ++e) {
    std::swap(model.elements[e], model.elements[(e * 7919 + 13) % count]);
  }
  return model;
}

struct Assembled {
  std::vector<double> residual, tangent;
  Evaluation evaluation;
  std::size_t spares = 0;
};

// The value of (row, column) in a pattern of either triangle.
double ValueAt(const SymmetricPattern& pattern, const std::vector<double>& values, std::int64_t row,
               std::int64_t column) {
  if ((pattern.lower && row < column) || (!pattern.lower && row > column)) {
    std::swap(row, column);
  }
  const auto first = pattern.rows.begin() + pattern.starts[column];
  const auto last = pattern.rows.begin() + pattern.starts[column + 1];
  const auto found = std::lower_bound(first, last, row);
  EXPECT_TRUE(found != last && *found == row) << "no value at " << row << ", " << column;
  return found != last && *found == row ? values[found - pattern.rows.begin()] : 0.0;
}

// Assembled in `parts` parts; with `renumbering`, after the layout is
// renumbered by it, the results then given back in the first numbering.
Assembled AssembleInParts(const SolverModel& model, int parts,
                          const std::vector<std::int64_t>& renumbering = {}) {
  const MagnetostaticProblem problem(model);
  SystemLayout layout = LayOutSystem(model, problem.constraints(), parts);
  EXPECT_EQ(layout.plan.part_count(), parts);
  const SymmetricPattern first = layout.pattern;
  if (!renumbering.empty()) {
    layout.Renumber(renumbering);
    const SymmetricPattern& renumbered = layout.pattern;
    EXPECT_TRUE(renumbered.lower);
    EXPECT_EQ(renumbered.rows.size(), first.rows.size());
    bool lower_and_rising = true;
    for (std::int64_t j = 0; j < renumbered.size; ++j) {
      for (std::int64_t k = renumbered.starts[j]; k < renumbered.starts[j + 1]; ++k) {
        lower_and_rising =
            lower_and_rising && renumbered.rows[k] >= j &&
            (k == renumbered.starts[j] || renumbered.rows[k - 1] < renumbered.rows[k]);
      }
    }
    EXPECT_TRUE(lower_and_rising);
  }
  // Potentials that saturate part of the iron.
  std::vector<double> unknowns(static_cast<std::size_t>(layout.unknown_count()));
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    const std::int64_t unknown = layout.numbering.unknown_of(static_cast<std::int32_t>(node));
    const PlanePoint& at = model.nodes[node];
    if (unknown >= 0) unknowns[unknown] = 0.2 * std::sin(20 * at.x) * std::cos(15 * at.y);
  }
  const std::vector<double> load = AssembleLoad(problem, layout);
  Assembled result;
  result.residual.assign(static_cast<std::size_t>(layout.unknown_count()), 0.0);
  result.tangent.assign(layout.value_count(), 0.0);
  result.evaluation = Assemble(problem, layout, unknowns, load, result.residual, result.tangent);
  result.tangent.resize(layout.pattern.rows.size());  // the spares are used up
  result.spares = layout.plan.spare_count();
  if (!renumbering.empty()) {
    std::vector<double> residual(result.residual.size()), tangent(result.tangent.size());
    std::vector<std::int64_t> position(renumbering.size());
    for (std::size_t k = 0; k < renumbering.size(); ++k) {
      residual[renumbering[k]] = result.residual[k];
      position[renumbering[k]] = static_cast<std::int64_t>(k);
    }
    for (std::int64_t j = 0; j < first.size; ++j) {
      for (std::int64_t k = first.starts[j]; k < first.starts[j + 1]; ++k) {
        tangent[k] = ValueAt(layout.pattern, result.tangent, position[first.rows[k]], position[j]);
      }
    }
    result.residual = std::move(residual);
    result.tangent = std::move(tangent);
  }
  return result;
}

double Largest(const std::vector<double>& values) {
  double largest = 0;
  for (const double value : values) largest = std::max(largest, std::fabs(value));
  return largest;
}

// `got` holds the values of `whole`, each to 1e-12 of the largest.
void ExpectSameAssembly(const Assembled& got, const Assembled& whole) {
  const double residual_scale = Largest(whole.residual);
  ASSERT_EQ(got.residual.size(), whole.residual.size());
  for (std::size_t k = 0; k < whole.residual.size(); ++k) {
    ASSERT_NEAR(got.residual[k], whole.residual[k], 1e-12 * residual_scale) << "unknown " << k;
  }
  const double tangent_scale = Largest(whole.tangent);
  ASSERT_EQ(got.tangent.size(), whole.tangent.size());
  for (std::size_t k = 0; k < whole.tangent.size(); ++k) {
    ASSERT_NEAR(got.tangent[k], whole.tangent[k], 1e-12 * tangent_scale) << "value " << k;
  }
  EXPECT_NEAR(got.evaluation.stored_energy, whole.evaluation.stored_energy,
              1e-12 * whole.evaluation.stored_energy);
  EXPECT_NEAR(got.evaluation.functional, whole.evaluation.functional,
              1e-12 * std::fabs(whole.evaluation.functional));
  EXPECT_EQ(got.evaluation.largest_b, whole.evaluation.largest_b);
}

TEST(Assembly, PartsAddUpToTheWhole) {
  for (const Shapes shapes : {Shapes::triangles, Shapes::quadrilaterals, Shapes::mixed}) {
    const SolverModel model = ShuffledIronAndCoil(shapes);
    const Assembled whole = AssembleInParts(model, 1);
    EXPECT_EQ(whole.spares, 0u);
    ASSERT_GT(whole.evaluation.largest_b, 2.0);  // into saturation
    for (const int parts : {2, 3, 8, 40}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(shapes)) + " (shapes), " +
                   std::to_string(parts) + " parts");
      const Assembled split = AssembleInParts(model, parts);
      EXPECT_GT(split.spares, 0u);
      ExpectSameAssembly(split, whole);
    }
  }
}

// Renumbered into another order (as into a factorisation's elimination
// order), the layout fills the same values at the same pairs of unknowns,
// whole or in parts.
TEST(Assembly, RenumberedLayoutFillsTheSameValues) {
  for (const Shapes shapes : {Shapes::triangles, Shapes::mixed}) {
    const SolverModel model = ShuffledIronAndCoil(shapes);
    const Assembled whole = AssembleInParts(model, 1);
    const std::size_t unknowns = whole.residual.size();
    std::vector<std::int64_t> scrambled(unknowns);
    for (std::size_t k = 0; k < unknowns; ++k) {
      scrambled[k] = static_cast<std::int64_t>((k * 7919 + 5) % unknowns);
    }
    std::vector<std::int64_t> sorted = scrambled, every(unknowns);
    std::sort(sorted.begin(), sorted.end());
    std::iota(every.begin(), every.end(), 0);
    ASSERT_EQ(sorted, every);  // a permutation
    for (const int parts : {1, 8}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(shapes)) + " (shapes), " +
                   std::to_string(parts) + " parts");
      ExpectSameAssembly(AssembleInParts(model, parts, scrambled), whole);
    }
  }
}

}  // namespace
}  // namespace sheet
