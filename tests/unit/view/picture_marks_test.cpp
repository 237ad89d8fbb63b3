// The marks on the model: arrows through a point along a vector (y upwards
// in the model, downwards in pixels), and the grid points an element holds.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "view/picture_marks.h"

namespace sheet {
namespace {

TEST(PictureMarks, ArrowRunsAlongTheVectorCentredOnItsPoint) {
  struct Case {
    const char* name;
    double vx, vy;
    PictureArrow arrow;
  };
  const Case cases[] = {
      {"along x", 2, 0, {{40, 50}, {60, 50}}},
      {"upwards: smaller pixel rows", 0, 0.5, {{50, 60}, {50, 40}}},
      {"downwards", 0, -3, {{50, 40}, {50, 60}}},
      {"no length", 0, 0, {{50, 50}, {50, 50}}},
      {"not a number", std::nan(""), 1, {{50, 50}, {50, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureArrow arrow = ArrowThrough({50, 50}, c.vx, c.vy, 20);
    EXPECT_DOUBLE_EQ(arrow.from.x, c.arrow.from.x);
    EXPECT_DOUBLE_EQ(arrow.from.y, c.arrow.from.y);
    EXPECT_DOUBLE_EQ(arrow.to.x, c.arrow.to.x);
    EXPECT_DOUBLE_EQ(arrow.to.y, c.arrow.to.y);
  }
}

// 10 columns over 100 pixels: cells of 10, 4 rows in a height of 45, points
// at 5, 15, ... Each element takes the points inside it, its edges too, a
// quadrilateral as its two triangles.
TEST(PictureMarks, GridPointsAreTakenByTheElementsThatHoldThem) {
  const ArrowGrid grid = PlanArrowGrid(100, 45, 10);
  EXPECT_DOUBLE_EQ(grid.spacing, 10);
  EXPECT_EQ(grid.rows, 4);
  EXPECT_EQ(grid.size(), 40u);
  EXPECT_DOUBLE_EQ(grid.At(13).x, 35);
  EXPECT_DOUBLE_EQ(grid.At(13).y, 15);

  struct Case {
    const char* name;
    std::vector<Point2> corners;
    std::vector<std::size_t> points;
  };
  const Case cases[] = {
      {"a square round one point", {{30, 10}, {40, 10}, {40, 20}, {30, 20}}, {13}},
      {"a point on its edge", {{25, 10}, {35, 10}, {35, 20}, {25, 20}}, {12, 13}},
      {"a triangle with the point on its long edge", {{0, 0}, {10, 0}, {0, 10}}, {0}},
      {"a triangle short of it", {{0, 0}, {9, 0}, {0, 9}}, {}},
      {"beyond the grid", {{-50, -50}, {-10, -50}, {-10, -10}}, {}},
      {"a quadrilateral over two cells", {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> taken;
    grid.ForPointsIn(c.corners.data(), static_cast<int>(c.corners.size()),
                     [&](std::size_t k) { taken.push_back(k); });
    EXPECT_EQ(taken, c.points);
  }
}

}  // namespace
}  // namespace sheet
