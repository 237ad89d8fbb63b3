// The line search on convex functions of the step: the whole step where it
// lands near the least value or short of it, a shortened step near the least
// value where the whole one overshoots, in few trials.
#include "solve/line_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace sheet {
namespace {

struct LineCase {
  const char* name;
  double least;      // where the function is least along the line
  double steepness;  // of its quartic part
  bool whole;        // whether the whole step is taken
};

TEST(LineSearch, TakesTheWholeStepOrOneNearTheLeastValue) {
  const LineCase cases[] = {
      {"least at the whole step", 1.0, 0.0, true},
      {"least beyond the whole step", 3.0, 0.0, true},
      {"overshoot by ten", 0.1, 0.0, false},
      {"overshoot into a quartic wall", 0.02, 1e6, false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // f(s) = (s - m)^2 + k (s - m)^4, its slope along the line and the
    // size of the residual (the slope's size, here).
    const auto point = [&](double s) {
      const double d = s - c.least;
      const double slope = 2 * d + 4 * c.steepness * d * d * d;
      return LinePoint{d * d + c.steepness * d * d * d * d, slope, std::fabs(slope)};
    };
    const LinePoint start = point(0);
    int trials = 0;
    double last_tried = 0;
    const double step = SearchLine(start, [&](double s, int trial) {
      EXPECT_EQ(trial, ++trials);
      last_tried = s;
      return point(s);
    });
    std::printf("%s: step %.6g in %d trials\n", c.name, step, trials);
    EXPECT_EQ(step, last_tried);
    if (c.whole) {
      EXPECT_EQ(step, 1.0);
      EXPECT_EQ(trials, 1);
    } else {
      EXPECT_LT(std::fabs(point(step).slope), 0.25 * std::fabs(start.slope) + 1e-300);
      EXPECT_LT(point(step).functional, start.functional);
      EXPECT_LE(trials, 12);
    }
  }
}

}  // namespace
}  // namespace sheet
