// The solve held against closed forms, on meshes that Gmsh makes as the test
// runs (tests/closed_form/geo): each case prints its error figures and bounds them.
//   - a round wire in an air disk: B = mu0 I / 2 pi r outside, mu0 I r / 2 pi a^2
//     inside; A = mu0 I / 2 pi ln(R / r) outside; the stored energy
//   - an iron ring about a wire: H = I / 2 pi r whatever the iron, so B in the
//     ring is the curve's B at that H, moderately and deeply saturated
//   - a uniformly magnetised cylinder in an air disk held at A = 0
//   - an axisymmetric coil of rectangular section, against the circular loop's
//     field summed over the section
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "solve/bh_curve.h"
#include "solve/solver_model.h"
#include "tests/support/gmsh_solver_model.h"
#include "tests/support/solver_models.h"
#include "tests/support/test_dir.h"

namespace sheet {
namespace {

using testing::GmshParameter;

constexpr double kPi = std::numbers::pi;
const std::string kRings = std::string(SOLVE_GEO_DIR) + "/rings.geo";
const std::string kCoil = std::string(SOLVE_GEO_DIR) + "/axisymmetric_coil.geo";

// Relative root-mean-square error over a set of elements, weighed by their
// volumes: sqrt(sum v |B - B_exact|^2 / sum v |B_exact|^2).
class RmsError {
 public:
  void Add(double volume, std::array<double, 2> value, std::array<double, 2> exact) {
    const double dx = value[0] - exact[0], dy = value[1] - exact[1];
    error_ += volume * (dx * dx + dy * dy);
    size_ += volume * (exact[0] * exact[0] + exact[1] * exact[1]);
  }
  double Relative() const { return std::sqrt(error_ / size_); }

 private:
  double error_ = 0, size_ = 0;
};

struct WireErrors {
  std::size_t nodes = 0;
  double b = 0;  // RMS relative, all elements
  // RMS over the nodes relative to the largest A (the largest error wanders
  // with the irregular meshes' worst spots).
  double a = 0;
  double energy = 0;  // relative
};

// A wire of radius a carrying I in a disk of air of radius R, meshed with
// size h.
WireErrors SolveWire(double h, bool quads, CholeskyBackend backend = CholeskyBackend::configured,
                     EliminationOrdering ordering = EliminationOrdering::coordinates) {
  constexpr double a = 0.02, R = 0.06, current = 1000;
  const testing::TempDir dir;
  SolverModel model = testing::MeshWithGmsh(
      dir.path(), kRings, {{"r1", a}, {"R", R}, {"h", h}, {"quads", quads ? 1.0 : 0.0}});
  model.materials = {testing::LinearMaterial(1)};
  model.regions = {{.material = 0, .current = current}, {.material = 0}};
  SolveOptions options;
  options.backend = backend;
  options.ordering = ordering;
  const SolveResult result = testing::Solve(model, options);
  EXPECT_EQ(result.newton_steps, 1);

  const double scale = kMu0 * current / (2 * kPi);
  const auto exact_a = [&](double r) {
    return r >= a ? scale * std::log(R / r) : scale * (std::log(R / a) + (1 - r * r / (a * a)) / 2);
  };
  WireErrors errors;
  errors.nodes = model.nodes.size();
  RmsError b_error;
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    const auto [x, y] = result.centroid[e];
    const double r = std::hypot(x, y);
    const double b = r >= a ? scale / r : scale * r / (a * a);
    b_error.Add(result.volume[e], result.element_b[e], {-b * y / r, b * x / r});
  }
  errors.b = b_error.Relative();
  double largest = 0, squares = 0;
  for (std::size_t k = 0; k < model.nodes.size(); ++k) {
    const double exact = exact_a(std::hypot(model.nodes[k].x, model.nodes[k].y));
    largest = std::max(largest, exact);
    squares += (result.potential[k] - exact) * (result.potential[k] - exact);
  }
  errors.a = std::sqrt(squares / static_cast<double>(model.nodes.size())) / largest;
  const double energy = kMu0 * current * current / (4 * kPi) * (0.25 + std::log(R / a));
  errors.energy = std::fabs(result.stored_energy - energy) / energy;
  return errors;
}

TEST(SolveClosedForm, RoundWireInAirDisk) {
  for (const bool quads : {false, true}) {
    const WireErrors errors = SolveWire(0.002, quads);
    std::printf("wire, %s, %zu nodes: B rms %.2e, A nodal %.2e, energy %.2e\n",
                quads ? "quadrilaterals" : "triangles", errors.nodes, errors.b, errors.a,
                errors.energy);
    EXPECT_LT(errors.b, 0.025);
    EXPECT_LT(errors.a, 3e-4);
    EXPECT_LT(errors.energy, 1e-3);
  }
}

// Halving the mesh size halves B's error at least (first order) and
// quarters A's at the nodes (second order).
TEST(SolveClosedForm, WireErrorsFallWithTheMeshSize) {
  for (const bool quads : {false, true}) {
    std::vector<WireErrors> errors;
    for (const double h : {0.004, 0.002, 0.001}) errors.push_back(SolveWire(h, quads));
    for (std::size_t k = 1; k < errors.size(); ++k) {
      const double b_ratio = errors[k - 1].b / errors[k].b;
      const double a_ratio = errors[k - 1].a / errors[k].a;
      std::printf("wire, %s, %zu -> %zu nodes: B error / %.2f, A error / %.2f\n",
                  quads ? "quadrilaterals" : "triangles", errors[k - 1].nodes, errors[k].nodes,
                  b_ratio, a_ratio);
      EXPECT_GT(b_ratio, 1.7);
      EXPECT_GT(a_ratio, 3.3);
    }
  }
}

// Both factorisations, each in either order, give the same solution.
TEST(SolveClosedForm, FactorisationsAndOrdersAgree) {
  const WireErrors configured = SolveWire(0.004, true);
  for (const CholeskyBackend backend : {CholeskyBackend::eigen, CholeskyBackend::configured}) {
    for (const EliminationOrdering ordering :
         {EliminationOrdering::coordinates, EliminationOrdering::factorisation}) {
      const WireErrors errors = SolveWire(0.004, true, backend, ordering);
      EXPECT_NEAR(errors.a, configured.a, 1e-9);
      EXPECT_NEAR(errors.b, configured.b, 1e-9);
    }
  }
}

struct RingCase {
  double current;  // A
  double bound;    // of the RMS error of B in the iron
};

TEST(SolveClosedForm, IronRingAboutAWire) {
  constexpr double a = 0.005, inner = 0.02, outer = 0.03, R = 0.06;
  const SolverMaterial iron = testing::IronMaterial(7);
  const BhCurve curve(iron, "bh");
  // Moderately saturated (1.8 T), and deep beyond the curve's last point.
  for (const RingCase ring : {RingCase{2000, 0.015}, RingCase{200000, 0.02}}) {
    const testing::TempDir dir;
    SolverModel model = testing::MeshWithGmsh(
        dir.path(), kRings, {{"r1", a}, {"r2", inner}, {"r3", outer}, {"R", R}, {"h", 0.0015}});
    model.materials = {testing::LinearMaterial(1), iron};
    model.regions = {{.material = 0, .current = ring.current},
                     {.material = 0},
                     {.material = 1},
                     {.material = 0}};
    SolveOptions options;
    options.verbose = true;
    int lines = 0;
    options.report = [&](std::string_view line) {
      std::printf("  %.*s\n", static_cast<int>(line.size()), line.data());
      ++lines;
    };
    const SolveResult result = testing::Solve(model, options);
    RmsError error;
    double least = 1e300, most = 0;
    for (std::size_t e = 0; e < model.elements.size(); ++e) {
      if (model.elements[e].region != 2) continue;
      const auto [x, y] = result.centroid[e];
      const double r = std::hypot(x, y);
      const double b = curve.BOfH(ring.current / (2 * kPi * r));
      least = std::min(least, b);
      most = std::max(most, b);
      error.Add(result.volume[e], result.element_b[e], {-b * y / r, b * x / r});
    }
    std::printf("iron ring, %g A (B %.2f to %.2f T): B rms %.2e after %d Newton steps\n",
                ring.current, least, most, error.Relative(), result.newton_steps);
    EXPECT_LT(error.Relative(), ring.bound);
    EXPECT_EQ(lines, result.newton_steps);
    EXPECT_LT(result.relative_residual, options.tolerance);
  }
}

struct MagnetCase {
  double relative_permeability;
  double d1, d2;
};

// B inside = Br / (1 + mur (R^2 + a^2) / (R^2 - a^2)) along d; with mur = 1,
// Br / 2 (1 - a^2 / R^2).
TEST(SolveClosedForm, MagnetisedCylinderInAirDisk) {
  constexpr double a = 0.01, R = 0.04, remanence = 1.2;
  for (const MagnetCase magnet :
       {MagnetCase{1, 1, 0}, MagnetCase{1.05, 1, 2}, MagnetCase{3, -0.3, 0.1}}) {
    for (const bool quads : {false, true}) {
      const testing::TempDir dir;
      SolverModel model = testing::MeshWithGmsh(
          dir.path(), kRings, {{"r1", a}, {"R", R}, {"h", 0.002}, {"quads", quads ? 1.0 : 0.0}});
      model.materials = {testing::LinearMaterial(1),
                         testing::MagnetMaterial(2, remanence, magnet.relative_permeability)};
      model.regions = {
          {.material = 1, .magnet_d1 = magnet.d1, .magnet_d2 = magnet.d2, .remanence = remanence},
          {.material = 0}};
      const SolveResult result = testing::Solve(model);
      const double ratio = (R * R + a * a) / (R * R - a * a);
      const double inside = remanence / (1 + magnet.relative_permeability * ratio);
      const double length = std::hypot(magnet.d1, magnet.d2);
      const std::array<double, 2> exact = {inside * magnet.d1 / length,
                                           inside * magnet.d2 / length};
      RmsError error;
      for (std::size_t e = 0; e < model.elements.size(); ++e) {
        if (model.elements[e].region == 0) error.Add(result.volume[e], result.element_b[e], exact);
      }
      std::printf("magnet, mur %g, d (%g, %g), %s: B inside %.4f T, rms error %.2e\n",
                  magnet.relative_permeability, magnet.d1, magnet.d2,
                  quads ? "quadrilaterals" : "triangles", inside, error.Relative());
      EXPECT_LT(error.Relative(), 0.015);
    }
  }
}

// The field of a circular loop of radius a at height h carrying I, at (r, z)
// with r > 0: A_phi and B.
struct LoopField {
  double a_phi = 0, br = 0, bz = 0;
};

LoopField CircularLoop(double a, double h, double current, double r, double z) {
  const double dz = z - h;
  const double far = (a + r) * (a + r) + dz * dz;
  const double near = (a - r) * (a - r) + dz * dz;
  const double k = std::sqrt(4 * a * r / far);
  const double big_k = std::comp_ellint_1(k), big_e = std::comp_ellint_2(k);
  LoopField field;
  field.a_phi = kMu0 * current / (kPi * k) * std::sqrt(a / r) * ((1 - k * k / 2) * big_k - big_e);
  const double scale = kMu0 * current / (2 * kPi * std::sqrt(far));
  field.bz = scale * (big_k + (a * a - r * r - dz * dz) / near * big_e);
  field.br = scale * dz / r * (-big_k + (a * a + r * r + dz * dz) / near * big_e);
  return field;
}

// The coil's field: loops at the Gauss-Legendre points of its section, each
// carrying its share of the ampere-turns.
LoopField Coil(double r1, double r2, double z1, double z2, double turns, double r, double z) {
  static constexpr double kNodes[8] = {
      -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
      0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
  static constexpr double kWeights[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                         0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                         0.2223810344533745, 0.1012285362903763};
  LoopField sum;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const double share = turns * kWeights[i] * kWeights[j] / 4;
      const LoopField loop = CircularLoop((r1 + r2) / 2 + (r2 - r1) / 2 * kNodes[i],
                                          (z1 + z2) / 2 + (z2 - z1) / 2 * kNodes[j], share, r, z);
      sum.a_phi += loop.a_phi;
      sum.br += loop.br;
      sum.bz += loop.bz;
    }
  }
  return sum;
}

// Compared within 8 cm of the coil's centre and at least 5 mm away from its
// section, where the loops' sum is accurate; the outer boundary (A = 0) is
// far enough (2 m) to leave the field there as in open space, within a
// tenth of the error that the mesh makes.
TEST(SolveClosedForm, AxisymmetricCoil) {
  constexpr double r1 = 0.02, r2 = 0.03, z1 = -0.01, z2 = 0.01, turns = 1000;
  const testing::TempDir dir;
  SolverModel model = testing::MeshWithGmsh(dir.path(), kCoil,
                                            {{"r1", r1},
                                             {"r2", r2},
                                             {"z1", z1},
                                             {"z2", z2},
                                             {"R", 2.0},
                                             {"h", 0.001},
                                             {"h_out", 0.2},
                                             {"growth", 0.03}});
  model.axisymmetric = true;
  model.materials = {testing::LinearMaterial(1)};
  model.regions = {{.material = 0, .current = turns}, {.material = 0}};
  const SolveResult result = testing::Solve(model);

  const auto compared = [&](double r, double z) {
    const double dr = std::max({r1 - r, 0.0, r - r2}), dz = std::max({z1 - z, 0.0, z - z2});
    return std::hypot(dr, dz) >= 0.005 && std::hypot(r - (r1 + r2) / 2, z) <= 0.08;
  };
  double largest = 0, worst = 0;
  std::size_t nodes = 0, on_axis = 0;
  for (std::size_t k = 0; k < model.nodes.size(); ++k) {
    const auto [r, z] = model.nodes[k];
    if (!compared(r, z)) continue;
    ++nodes;
    double exact = 0;
    if (r > 0) {
      exact = 2 * kPi * r * Coil(r1, r2, z1, z2, turns, r, z).a_phi;
    } else {
      ++on_axis;
      EXPECT_EQ(result.potential[k], 0);
    }
    largest = std::max(largest, std::fabs(exact));
    worst = std::max(worst, std::fabs(FluxFunction(model, result, k) - exact));
  }
  RmsError error;
  std::size_t elements = 0;
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    const auto [r, z] = result.centroid[e];
    if (!compared(r, z)) continue;
    ++elements;
    const LoopField exact = Coil(r1, r2, z1, z2, turns, r, z);
    error.Add(result.volume[e], result.element_b[e], {exact.br, exact.bz});
  }
  std::printf(
      "axisymmetric coil, %zu nodes: flux function at %zu nodes (%zu on the axis) %.2e, B rms "
      "at %zu elements %.2e\n",
      model.nodes.size(), nodes, on_axis, worst / largest, elements, error.Relative());
  EXPECT_GT(on_axis, 5u);
  EXPECT_LT(worst / largest, 1.5e-3);
  EXPECT_LT(error.Relative(), 0.035);
}

}  // namespace
}  // namespace sheet
