// The weights of WeighPoint on elements that the program tests' grid does
// not have: skewed quadrilaterals, where the bilinear map is inverted by
// iteration, either way round, and elements without area. Weights that
// reproduce the point itself and a bilinear field show the map is the
// solver's.
#include "fem/point_in_element.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fem/planar_mesh.h"

namespace sheet {
namespace {

PointWeights Weigh(const PlanePoint* c, int count, double x, double y) {
  ElementCorners corners;
  corners.count = count;
  for (int k = 0; k < count; ++k) {
    corners.x[k] = c[k].x;
    corners.y[k] = c[k].y;
  }
  return WeighPoint(corners, x, y);
}

struct Corners {
  const char* name;
  PlanePoint c[4];
  int count;
};

// A trapezoid, a kite-like convex quadrilateral, the same clockwise, a
// triangle clockwise.
const Corners kShapes[] = {
    {"Trapezoid", {{0, 0}, {10, 0}, {7, 5}, {2, 5}}, 4},
    {"Skewed", {{1, -2}, {12, 1}, {9, 9}, {-1, 4}}, 4},
    {"SkewedClockwise", {{1, -2}, {-1, 4}, {9, 9}, {12, 1}}, 4},
    {"TriangleClockwise", {{0, 0}, {-3, 8}, {5, 4}}, 3},
};

// The weights at points mixed from the corners: inside, the weights sum to
// 1, are not negative and give back the point.
TEST(PointInElement, WeightsGiveBackThePoint) {
  const double mixes[][4] = {
      {0.25, 0.25, 0.25, 0.25}, {0.7, 0.1, 0.1, 0.1}, {0.5, 0.5, 0, 0}, {1, 0, 0, 0}};
  for (const Corners& shape : kShapes) {
    for (const auto& mix : mixes) {
      SCOPED_TRACE(shape.name);
      double x = 0, y = 0, total = 0;
      for (int k = 0; k < shape.count; ++k) total += mix[k];
      for (int k = 0; k < shape.count; ++k) {
        x += mix[k] / total * shape.c[k].x;
        y += mix[k] / total * shape.c[k].y;
      }
      const PointWeights w = Weigh(shape.c, shape.count, x, y);
      ASSERT_TRUE(w.holds) << x << "," << y;
      double sum = 0, back_x = 0, back_y = 0;
      for (int k = 0; k < shape.count; ++k) {
        EXPECT_GE(w.weights[k], -1e-12);
        sum += w.weights[k];
        back_x += w.weights[k] * shape.c[k].x;
        back_y += w.weights[k] * shape.c[k].y;
      }
      EXPECT_NEAR(sum, 1.0, 1e-12);
      EXPECT_NEAR(back_x, x, 1e-9);
      EXPECT_NEAR(back_y, y, 1e-9);
    }
  }
}

// Node values of the form a + b xi + c eta + d xi eta are interpolated to
// that form at the point's (xi, eta): a bilinear field is the solver's.
TEST(PointInElement, QuadrilateralIsBilinearInItsOwnCoordinates) {
  const PlanePoint* c = kShapes[1].c;
  const double xi = 0.3, eta = -0.6;
  const double corner_xi[4] = {-1, 1, 1, -1}, corner_eta[4] = {-1, -1, 1, 1};
  double x = 0, y = 0, values[4], expected = 0;
  for (int k = 0; k < 4; ++k) {
    const double n = 0.25 * (1 + corner_xi[k] * xi) * (1 + corner_eta[k] * eta);
    x += n * c[k].x;
    y += n * c[k].y;
    values[k] = 2 + 3 * corner_xi[k] - corner_eta[k] + 5 * corner_xi[k] * corner_eta[k];
  }
  expected = 2 + 3 * xi - eta + 5 * xi * eta;
  const PointWeights w = Weigh(c, 4, x, y);
  ASSERT_TRUE(w.holds);
  double value = 0;
  for (int k = 0; k < 4; ++k) value += w.weights[k] * values[k];
  EXPECT_NEAR(value, expected, 1e-12);
}

TEST(PointInElement, PointsOutsideAndElementsWithoutArea) {
  for (const Corners& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    EXPECT_FALSE(Weigh(shape.c, shape.count, -20, 0).holds);
    EXPECT_FALSE(Weigh(shape.c, shape.count, 6, 100).holds);
  }
  // Just outside the trapezoid's slanted edge from (10, 0) to (7, 5).
  EXPECT_FALSE(Weigh(kShapes[0].c, 4, 8.5 + 1e-6, 2.5).holds);
  EXPECT_TRUE(Weigh(kShapes[0].c, 4, 8.5, 2.5).holds);
  const PlanePoint line[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_FALSE(Weigh(line, 3, 1, 1).holds);
  EXPECT_FALSE(Weigh(line, 4, 1, 1).holds);
  const PlanePoint nan_corner[3] = {{0, 0}, {1, 0}, {NAN, 1}};
  EXPECT_FALSE(Weigh(nan_corner, 3, 0.5, 0.2).holds);
}

}  // namespace
}  // namespace sheet
