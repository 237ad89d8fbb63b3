// The map of the reference elements onto elements in the plane and its
// inverse: the inverse gives back the reference point on triangles and on
// skewed quadrilaterals going either way round; gradients reproduce a
// linear field; the quadrature rules integrate an element's area and, where
// they claim it, x^2 exactly.
#include "fem/element_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fem/quadrature.h"

namespace sheet {
namespace {

ElementCorners Skewed(bool clockwise) {
  ElementCorners corners{4, {1, 12, 9, -1}, {-2, 1, 9, 4}};
  if (clockwise) {
    std::swap(corners.x[1], corners.x[3]);
    std::swap(corners.y[1], corners.y[3]);
  }
  return corners;
}

ElementCorners Triangle(bool clockwise) {
  ElementCorners corners{3, {0, 5, -3}, {0, 4, 8}};
  if (clockwise) {
    std::swap(corners.x[1], corners.x[2]);
    std::swap(corners.y[1], corners.y[2]);
  }
  return corners;
}

TEST(ElementMap, InverseGivesBackTheReferencePoint) {
  const double points[][2] = {{0.2, 0.3}, {0.0, 0.0}, {0.6, 0.1}, {0.33, 0.33}};
  for (const bool clockwise : {false, true}) {
    for (const ElementCorners& corners : {Triangle(clockwise), Skewed(clockwise)}) {
      SCOPED_TRACE(std::to_string(corners.count) +
                   (clockwise ? " corners, clockwise" : " corners"));
      for (const auto& p : points) {
        // On the square, the same points stretched onto [-1, 1].
        const double xi = corners.count == 4 ? 2 * p[0] - 0.5 : p[0];
        const double eta = corners.count == 4 ? 2 * p[1] - 0.5 : p[1];
        ShapeValues values;
        EvaluateShape(corners, xi, eta, values);
        const ReferencePoint back = ReferenceOf(corners, values.x, values.y);
        EXPECT_NEAR(back.xi, xi, 1e-12);
        EXPECT_NEAR(back.eta, eta, 1e-12);
      }
    }
  }
}

TEST(ElementMap, GradientsReproduceALinearField) {
  for (const bool clockwise : {false, true}) {
    for (const ElementCorners& corners : {Triangle(clockwise), Skewed(clockwise)}) {
      double nodal[4];
      for (int k = 0; k < corners.count; ++k) nodal[k] = 2 + 3 * corners.x[k] - 5 * corners.y[k];
      ShapeValues values;
      EvaluateShape(corners, 0.3, -0.2, values);
      double gx = 0, gy = 0, sum = 0;
      for (int k = 0; k < corners.count; ++k) {
        gx += values.dx[k] * nodal[k];
        gy += values.dy[k] * nodal[k];
        sum += values.n[k];
      }
      EXPECT_NEAR(gx, 3, 1e-12);
      EXPECT_NEAR(gy, -5, 1e-12);
      EXPECT_NEAR(sum, 1, 1e-15);
      EXPECT_GT(values.area_factor, 0);
    }
  }
}

// The area of an element, and the integral of x^2 over it, against the
// shoelace formulas.
TEST(ElementMap, QuadratureIntegratesAreaAndSquares) {
  const ElementCorners triangle = Triangle(false);
  const ElementCorners skewed = Skewed(false);
  const struct {
    const char* name;
    ElementCorners corners;
    int degree;
    bool squares_exact;
  } cases[] = {
      {"triangle, centroid", triangle, 1, false},
      {"triangle, three points", triangle, 2, true},
      {"quadrilateral, 2 x 2 Gauss", skewed, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double area = 0, square = 0;
    for (const QuadraturePoint& q : QuadratureRule(c.corners.count, c.degree)) {
      ShapeValues values;
      EvaluateShape(c.corners, q.xi, q.eta, values);
      area += q.weight * values.area_factor;
      square += q.weight * values.area_factor * values.x * values.x;
    }
    // Shoelace: area and the integral of x^2 over a polygon.
    double exact_area = 0, exact_square = 0;
    for (int k = 0; k < c.corners.count; ++k) {
      const int next = (k + 1) % c.corners.count;
      const double x0 = c.corners.x[k], y0 = c.corners.y[k];
      const double x1 = c.corners.x[next], y1 = c.corners.y[next];
      const double cross = x0 * y1 - x1 * y0;
      exact_area += cross / 2;
      exact_square += cross * (x0 * x0 + x0 * x1 + x1 * x1) / 12;
    }
    EXPECT_NEAR(area, std::fabs(exact_area), 1e-12 * std::fabs(exact_area));
    if (c.squares_exact) {
      EXPECT_NEAR(square, exact_square, 1e-12 * std::fabs(exact_square));
    }
  }
}

}  // namespace
}  // namespace sheet
