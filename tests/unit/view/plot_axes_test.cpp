// The curves' axes: round bounds that hold the values, at most the ticks
// asked for, and labels with the decimals the step needs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "view/plot_axes.h"

namespace sheet {
namespace {

// Builds a ValueRange by passing each value to Take in turn; an empty list leaves it as
// constructed, which the "no values" case relies on.
ValueRange RangeOf(std::vector<double> values) {
  ValueRange r;
  for (const double v : values) r.Take(v);
  return r;
}

TEST(PlotAxis, RoundBoundsHoldTheValues) {
  struct Case {
    const char* name;
    std::vector<double> values;
    int most;
    double low, high, step;
  };
  const Case cases[] = {
      {"an angle sweep", {0, 90}, 8, 0, 100, 20},
      {"a negative torque", {-79.58, 0.0008}, 11, -80, 10, 10},
      {"small values", {1.2e-3, 3.7e-3}, 6, 1e-3, 4e-3, 1e-3},
      {"one value", {5}, 5, 4.5, 5.5, 0.5},
      {"zero alone", {0}, 5, -1, 1, 0.5},
      {"no values", {}, 5, 0, 1, 0.5},
      {"two ticks at most", {0, 30}, 2, 0, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotAxis axis = PlanAxis(RangeOf(c.values), c.most);
    // The tolerance scales with the step, because bounds such as 1e-3 are not exact in binary.
    EXPECT_NEAR(axis.low, c.low, 1e-12 * std::abs(c.step));
    EXPECT_NEAR(axis.high, c.high, 1e-12 * std::abs(c.step));
    EXPECT_DOUBLE_EQ(axis.step, c.step);
    ASSERT_GE(axis.ticks.size(), 2u);
    // There are at least two ticks and no more than asked for: {0, 30} with two at most gives only
    // 0 and 50, so the step is 50.
    EXPECT_LE(static_cast<int>(axis.ticks.size()), c.most);
    EXPECT_EQ(axis.ticks.front(), axis.low);
    EXPECT_EQ(axis.ticks.back(), axis.high);
    for (const double v : c.values) {
      EXPECT_GE(v, axis.low);
      EXPECT_LE(v, axis.high);
    }
    for (std::size_t k = 1; k < axis.ticks.size(); ++k) {
      // Ticks are evenly spaced by the step, to within a relative 1e-9.
      EXPECT_NEAR(axis.ticks[k] - axis.ticks[k - 1], axis.step, 1e-9 * axis.step);
    }
    EXPECT_DOUBLE_EQ(axis.Fraction(axis.low), 0.0);
    EXPECT_DOUBLE_EQ(axis.Fraction(axis.high), 1.0);
  }
}

// With -0.3 to 0.7 and up to 11 ticks, zero must be one of the ticks. signbit is checked because
// -0.0 == 0 is also true.
TEST(PlotAxis, ZeroIsATickWithoutASign) {
  const PlotAxis axis = PlanAxis(RangeOf({-0.3, 0.7}), 11);
  bool zero = false;
  for (const double tick : axis.ticks) {
    if (tick == 0) {
      zero = true;
      EXPECT_FALSE(std::signbit(tick));
    }
  }
  EXPECT_TRUE(zero);
}

// The step sets the decimals: a step of 0.05 gives two, and 0 with a step of 0.5 gives "0.0".
// Steps of 1e7 and 1e-6 give exponent form.
TEST(PlotAxis, LabelsHaveTheDecimalsOfTheStep) {
  struct Case {
    double value, step;
    const char* label;
  };
  const Case cases[] = {
      {20, 20, "20"},      {-80, 10, "-80"},         {0.25, 0.05, "0.25"},
      {0.2, 0.2, "0.2"},   {0.0012, 1e-4, "0.0012"}, {0, 0.5, "0.0"},
      {2e7, 1e7, "2e+07"}, {5e-6, 1e-6, "5e-06"},    {1500, 500, "1500"},
  };
  for (const Case& c : cases) EXPECT_EQ(AxisLabel(c.value, c.step), c.label) << c.value;
}

}  // namespace
}  // namespace sheet
