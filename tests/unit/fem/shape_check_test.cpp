// The one shape check: area, centroid and way round of good elements, and
// each fault, at and about its threshold. sheetmesh and sheetsolve both call
// it, so they cannot disagree about an element.
#include "fem/shape_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace sheet {
namespace {

ElementCorners Corners(std::initializer_list<std::pair<double, double>> points) {
  ElementCorners corners;
  corners.count = static_cast<int>(points.size());
  int k = 0;
  for (const auto& [x, y] : points) {
    corners.x[k] = x;
    corners.y[k] = y;
    ++k;
  }
  return corners;
}

TEST(ShapeCheck, AreaCentroidAndWayRound) {
  const struct {
    const char* name;
    ElementCorners corners;
    bool counter_clockwise;
    double area, centroid_x, centroid_y;
  } cases[] = {
      {"triangle", Corners({{0, 0}, {4, 0}, {0, 3}}), true, 6, 4.0 / 3, 1},
      {"triangle clockwise", Corners({{0, 0}, {0, 3}, {4, 0}}), false, 6, 4.0 / 3, 1},
      {"square", Corners({{1, 1}, {3, 1}, {3, 3}, {1, 3}}), true, 4, 2, 2},
      // A trapezoid's centroid lies towards its longer side.
      {"trapezoid clockwise", Corners({{0, 0}, {1, 2}, {3, 2}, {4, 0}}), false, 6, 2, 8.0 / 9},
      // Far from the origin, the area keeps its digits.
      {"far away", Corners({{1e6, 1e6}, {1e6 + 1, 1e6}, {1e6, 1e6 + 1}}), true, 0.5, 1e6 + 1.0 / 3,
       1e6 + 1.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShapeCheck check = CheckShape(c.corners);
    ASSERT_EQ(check.fault, ShapeFault::none);
    EXPECT_EQ(check.counter_clockwise, c.counter_clockwise);
    EXPECT_NEAR(check.area, c.area, 1e-12 * c.area);
    EXPECT_NEAR(check.centroid_x, c.centroid_x, 1e-9);
    EXPECT_NEAR(check.centroid_y, c.centroid_y, 1e-9);
  }
}

TEST(ShapeCheck, EachFault) {
  const struct {
    const char* name;
    ElementCorners corners;
    ShapeFault fault;
  } cases[] = {
      {"triangle on a line", Corners({{0, 0}, {1, 1}, {2, 2}}), ShapeFault::no_area},
      {"two corners on one point", Corners({{0, 0}, {1, 0}, {1, 0}}), ShapeFault::no_area},
      // 1e-12 of the element's size squared is no area; ten times that is.
      {"a hair of area", Corners({{0, 0}, {1, 0}, {0.5, 0.5e-12}}), ShapeFault::no_area},
      {"ten hairs", Corners({{0, 0}, {1, 0}, {0.5, 1e-11}}), ShapeFault::none},
      {"quadrilateral with a dent", Corners({{0, 0}, {2, 0}, {1, 0.5}, {1, 2}}),
       ShapeFault::not_convex},
      {"quadrilateral with a straight corner", Corners({{0, 0}, {1, 0}, {2, 0}, {1, 1}}),
       ShapeFault::not_convex},
      {"quadrilateral crossing itself", Corners({{0, 0}, {1, 1}, {1, 0}, {0, 1}}),
       ShapeFault::no_area},
      {"beyond a double's range", Corners({{0, 0}, {1e200, 0}, {0, 1e200}}),
       ShapeFault::beyond_range},
      {"an infinite corner", Corners({{0, 0}, {INFINITY, 0}, {0, 1}}), ShapeFault::beyond_range},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckShape(c.corners).fault, c.fault);
  }
}

}  // namespace
}  // namespace sheet
