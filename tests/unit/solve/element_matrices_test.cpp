// One element's share of the Newton system: the tangent is the exact
// derivative of the internal force (held against central differences), on
// triangles and quadrilaterals going either way round, planar and
// axisymmetric, for each kind of law; and the internal force is the
// derivative of the energy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solve/bh_curve.h"
#include "solve/element_matrices.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

struct ElementCase {
  const char* name;
  ElementCorners corners;
};

TEST(ElementMatrices, TangentIsTheForcesDerivative) {
  const ElementCase shapes[] = {
      {"triangle", {3, {0.01, 0.03, 0.015, 0}, {0.0, 0.005, 0.02, 0}}},
      {"clockwise triangle", {3, {0.01, 0.015, 0.03, 0}, {0.0, 0.02, 0.005, 0}}},
      {"quadrilateral", {4, {0.01, 0.03, 0.032, 0.012}, {0.0, 0.004, 0.02, 0.015}}},
      {"clockwise quadrilateral", {4, {0.01, 0.012, 0.032, 0.03}, {0.0, 0.015, 0.02, 0.004}}},
      {"triangle on the axis", {3, {0.0, 0.01, 0.0, 0}, {0.0, 0.005, 0.01, 0}}},
  };
  const BhCurve iron(testing::IronMaterial(1), "bh");
  RegionLaw linear;
  linear.reluctivity = 1 / (kMu0 * 3);
  RegionLaw curve;
  curve.kind = LawKind::curve;
  curve.curve = &iron;
  RegionLaw magnet = linear;
  magnet.kind = LawKind::magnet;
  magnet.remanence_x = 0.7;
  magnet.remanence_y = -0.9;
  // Potentials that put the curve's B near 1.5 T (planar) or beyond.
  const double potentials[4] = {0.0, 0.012, 0.02, 0.005};

  for (const bool axisymmetric : {false, true}) {
    for (const ElementCase& shape : shapes) {
      for (const RegionLaw* law : {&linear, &curve, &magnet}) {
        SCOPED_TRACE(std::string(shape.name) + (axisymmetric ? ", axisymmetric" : ", planar") +
                     ", law " + std::to_string(static_cast<int>(law->kind)));
        const int n = shape.corners.count;
        ElementIntegrals at;
        IntegrateElement(shape.corners, potentials, *law, axisymmetric, true, at);
        double scale = 0;
        for (int k = 0; k < PairCount(n); ++k) scale = std::max(scale, std::fabs(at.tangent[k]));
        for (int j = 0; j < n; ++j) {
          const double step = 1e-7;
          double up[4], down[4];
          std::copy(potentials, potentials + 4, up);
          std::copy(potentials, potentials + 4, down);
          up[j] += step;
          down[j] -= step;
          ElementIntegrals above, below;
          IntegrateElement(shape.corners, up, *law, axisymmetric, false, above);
          IntegrateElement(shape.corners, down, *law, axisymmetric, false, below);
          // The energy's derivative is the force.
          EXPECT_NEAR((above.energy - below.energy) / (2 * step), at.force[j],
                      1e-6 * scale * 0.02 + 1e-9);
          for (int i = 0; i < n; ++i) {
            const int low = std::min(i, j), high = std::max(i, j);
            const int pair = low * n - low * (low - 1) / 2 + (high - low);
            const double difference = (above.force[i] - below.force[i]) / (2 * step);
            EXPECT_NEAR(difference, at.tangent[pair], 1e-6 * scale) << "pair " << i << ", " << j;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace sheet
