/*
 * Picks a fixed quadrature table by corner count and degree, returning a span over static arrays
 * so that no rule is built or copied per call. Any corner count other than 4 gets a triangle rule.
 */
#include "fem/quadrature.h"

#include <array>

namespace sheet {
namespace {

constexpr double kSixth = 1.0 / 6.0;
constexpr double kGauss = 0.57735026918962576451;  // 1 / sqrt(3)

constexpr std::array<QuadraturePoint, 1> kTriangleCentre = {{{1.0 / 3.0, 1.0 / 3.0, 0.5}}};
// Each of the three points weighs 1/6, summing to the reference triangle's area of 1/2.
constexpr std::array<QuadraturePoint, 3> kTriangleInside = {
    {{kSixth, kSixth, kSixth}, {4 * kSixth, kSixth, kSixth}, {kSixth, 4 * kSixth, kSixth}}};
constexpr std::array<QuadraturePoint, 4> kSquareGauss = {{{-kGauss, -kGauss, 1.0},
                                                          {kGauss, -kGauss, 1.0},
                                                          {kGauss, kGauss, 1.0},
                                                          {-kGauss, kGauss, 1.0}}};

}  // namespace

std::span<const QuadraturePoint> QuadratureRule(int corner_count, int degree) {
  if (corner_count == 4) return kSquareGauss;
  if (degree >= 2) return kTriangleInside;
  // Any degree below 2, 0 or negative included, gets the one-point centroid rule of weight 1/2.
  return kTriangleCentre;
}

}  // namespace sheet
