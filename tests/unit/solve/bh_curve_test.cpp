// The B-H curve of a soft material: through its points, rising and smooth
// between them, on at the slope of vacuum past the last; its inverse and
// energy exact for that curve, as the Newton solve needs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "solve/bh_curve.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

std::vector<SolverMaterial> Curves() {
  return {
      testing::IronMaterial(1),
      // Slow to start (an S-shaped curve): the slope at (0, 0) stays positive.
      {2, false, {{0, 0}, {50, 0.01}, {100, 0.1}, {300, 1.0}, {1000, 1.4}, {5000, 1.6}}},
      // Uneven intervals, and a last interval less steep than vacuum.
      {3, false, {{0, 0}, {1, 0.001}, {1000, 1.0}, {1001, 1.0001}, {2e6, 2.0}}},
  };
}

TEST(BhCurve, PassesThroughItsPointsRisingSmoothly) {
  for (const SolverMaterial& material : Curves()) {
    SCOPED_TRACE(material.number);
    const BhCurve curve(material, "bh");
    const std::vector<BhPoint>& points = material.points;
    for (const BhPoint& point : points) EXPECT_NEAR(curve.BOfH(point.h), point.b, 1e-12);
    // Rising everywhere: sampled finely through every interval.
    double before = -1;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      for (int step = 0; step <= 1000; ++step) {
        const double h = points[k].h + (points[k + 1].h - points[k].h) * step / 1000;
        const double b = curve.BOfH(h);
        if (step > 0 || k > 0) {
          EXPECT_GE(b, before) << "at H = " << h;
        }
        before = b;
      }
    }
    // The slope goes on across each point (C1); past the last it is mu0,
    // and so it is at the last point unless the last interval's secant is
    // less than half of mu0 (the cubic would overshoot).
    const auto slopes = [&](std::size_t k) {
      double width = points[k].h - points[k - 1].h;
      if (k + 1 < points.size()) width = std::min(width, points[k + 1].h - points[k].h);
      const double h = points[k].h, d = 1e-7 * width;
      return std::pair{(curve.BOfH(h) - curve.BOfH(h - d)) / d,
                       (curve.BOfH(h + d) - curve.BOfH(h)) / d};
    };
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
      const auto [left, right] = slopes(k);
      EXPECT_NEAR(left, right, 1e-4 * right) << "at point " << k + 1;
    }
    const std::size_t n = points.size() - 1;
    const auto [left, right] = slopes(n);
    const double secant = (points[n].b - points[n - 1].b) / (points[n].h - points[n - 1].h);
    EXPECT_NEAR(right, kMu0, 1e-6 * kMu0);
    EXPECT_NEAR(left, std::min(kMu0, 2 * secant), 1e-4 * kMu0);
    EXPECT_TRUE(std::isfinite(curve.initial_reluctivity()));
    EXPECT_GT(curve.initial_reluctivity(), 0);
  }
}

TEST(BhCurve, InverseAndEnergyAreExactForTheCurve) {
  for (const SolverMaterial& material : Curves()) {
    SCOPED_TRACE(material.number);
    const BhCurve curve(material, "bh");
    const double top = 1.5 * material.points.back().b + 1;
    for (int k = 1; k <= 2000; ++k) {
      const double b = top * k / 2000;
      const BhCurve::HOfB inverse = curve.Inverse(b);
      ASSERT_NEAR(curve.BOfH(inverse.h), b, 1e-12 * b) << "B = " << b;
      // dH/dB against the curve's own slope there (forward: a point's
      // slope is taken as that of the interval after it).
      const double d = 1e-7 * (inverse.h + 1);
      const double slope = (curve.BOfH(inverse.h + d) - curve.BOfH(inverse.h)) / d;
      EXPECT_NEAR(inverse.dh_db * slope, 1, 1e-3) << "B = " << b;
    }
    // The energy, against Simpson's rule on H dB.
    for (const double b : {0.3, 1.0, 1.7, 2.5, top}) {
      const int n = 20000;
      double sum = 0;
      for (int k = 0; k <= n; ++k) {
        const double weight = (k == 0 || k == n) ? 1 : (k % 2 ? 4 : 2);
        sum += weight * curve.Inverse(b * k / n).h;
      }
      const double simpson = sum * b / n / 3;
      EXPECT_NEAR(curve.Energy(b), simpson, 1e-6 * simpson) << "B = " << b;
    }
  }
}

}  // namespace
}  // namespace sheet
