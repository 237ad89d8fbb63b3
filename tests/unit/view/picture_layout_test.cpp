// Where the parts of sheetview's picture go: the model fitted into the plot,
// the plot and the panel beside it, the colour bar's ticks and strips, the
// legend's rows. Held against hand-worked numbers and against the picture's
// bounds, since the drawing puts each part where these say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "view/picture_layout.h"

namespace sheet {
namespace {

ValueRange RangeOf(std::vector<double> values) {
  ValueRange r;
  for (const double v : values) r.Take(v);
  return r;
}

TEST(ValueRange, TakesFiniteValuesOnly) {
  const double inf = std::numeric_limits<double>::infinity();
  const ValueRange r = RangeOf({3.0, std::nan(""), -inf, -2.5, inf, 7.0});
  EXPECT_EQ(r.low, -2.5);
  EXPECT_EQ(r.high, 7.0);
  EXPECT_TRUE(RangeOf({}).empty());
  EXPECT_TRUE(RangeOf({std::nan(""), inf}).empty());
  EXPECT_FALSE(RangeOf({4.0}).empty()) << "one value is a range of no width";
}

// ---- the model in the plot --------------------------------------------------

TEST(FitModel, KeepsTheAspectRatioCentredWithRoomAtTheCloserSides) {
  struct Case {
    const char* name;
    std::vector<double> x, y;         // the model's extent
    int width, height;                // the plot
    double left, top, right, bottom;  // where the model's box lands
  };
  const Case cases[] = {
      // 100 x 40 into 400 x 200 of room: the width binds, scale 4.
      {"wide model", {0, 100}, {0, 40}, 404, 204, 2, 22, 402, 182},
      // 20 x 100: the height binds, scale 2.
      {"tall model", {-10, 10}, {0, 100}, 404, 204, 182, 2, 222, 202},
      {"far from the origin", {1e6, 1e6 + 50}, {-3e6 - 25, -3e6}, 204, 204, 2, 52, 202, 152},
      // Of no height: fitted by its width, on the plot's middle line.
      {"flat model", {0, 50}, {3, 3}, 404, 204, 2, 102, 402, 102},
      {"model of no width", {5, 5}, {0, 20}, 404, 204, 202, 2, 202, 202},
      // A point keeps the scale 1, in the plot's middle.
      {"single point", {5, 5}, {7, 7}, 404, 204, 202, 102, 202, 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ValueRange x = RangeOf(c.x), y = RangeOf(c.y);
    const ModelTransform fit = FitModel(x, y, c.width, c.height);
    // y runs upwards in the model and downwards in the picture.
    const Point2 top_left = fit({x.low, y.high});
    const Point2 bottom_right = fit({x.high, y.low});
    EXPECT_DOUBLE_EQ(top_left.x, c.left);
    EXPECT_DOUBLE_EQ(top_left.y, c.top);
    EXPECT_DOUBLE_EQ(bottom_right.x, c.right);
    EXPECT_DOUBLE_EQ(bottom_right.y, c.bottom);
    EXPECT_GT(fit.scale, 0.0);
  }
}

TEST(FitModel, ModelWithoutNodesGivesAFiniteTransform) {
  const ModelTransform fit = FitModel(ValueRange{}, ValueRange{}, 300, 200);
  const Point2 p = fit({1.0, 2.0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// A window fills the plot in one direction, keeps its aspect ratio, and the
// plot shrinks to it round the middle of where it was.
TEST(FitWindow, ShrinksThePlotToTheWindowWithItsAspectRatio) {
  struct Case {
    const char* name;
    std::vector<double> x, y;  // the window
    int width, height;         // of the plot that it leaves
  };
  // The plot at 1200x900 with the colour bar: 998 x 800 pixels.
  const Case cases[] = {
      {"tall window", {0, 30}, {0, 40}, 600, 800},
      {"wide window", {-5, 5}, {100, 101}, 998, 100},
      {"the plot's own shape", {0, 998}, {0, 800}, 998, 800},
      {"far from the origin, tiny", {1e6, 1e6 + 1e-3}, {2e6, 2e6 + 2e-3}, 400, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureLayout before = PlanLayout(1200, 900, false);
    PictureLayout l = before;
    const ValueRange x = RangeOf(c.x), y = RangeOf(c.y);
    const ModelTransform fit = FitWindow(x, y, l);
    EXPECT_EQ(l.plot_width, c.width);
    EXPECT_EQ(l.plot_height, c.height);
    EXPECT_NEAR(l.plot_x + l.plot_width / 2.0, before.plot_x + before.plot_width / 2.0, 1.0);
    EXPECT_NEAR(l.plot_y + l.plot_height / 2.0, before.plot_y + before.plot_height / 2.0, 1.0);
    // The window's corners land on the plot's.
    const Point2 top_left = fit({x.low, y.high});
    const Point2 bottom_right = fit({x.high, y.low});
    EXPECT_NEAR(top_left.x, 0.0, 1e-6);
    EXPECT_NEAR(top_left.y, 0.0, 1e-6);
    EXPECT_NEAR(bottom_right.x, c.width, 0.5);
    EXPECT_NEAR(bottom_right.y, c.height, 0.5);
  }
}

// ---- the length scale bar ---------------------------------------------------

TEST(RoundLengthNear, TakesTheNearestOfOneTwoAndFiveByRatio) {
  struct Case {
    double target, length;
    const char* label;
  };
  const Case cases[] = {
      {1.0, 1, "1"},
      {1.41, 1, "1"},
      {1.42, 2, "2"},
      {3.16, 2, "2"},
      {3.17, 5, "5"},
      {7.07, 5, "5"},
      {7.08, 10, "10"},
      {24, 20, "20"},
      {0.06, 0.05, "0.05"},
      {0.0003, 0.0002, "0.0002"},
      {4e-6, 5e-6, "5e-06"},
      {5200, 5000, "5000"},
      {130000, 100000, "100000"},
      {1.2e7, 1e7, "1e+07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const RoundLength r = RoundLengthNear(c.target);
    EXPECT_NEAR(r.length, c.length, c.length * 1e-12);
    EXPECT_EQ(r.label, c.label);
  }
}

TEST(PlanScaleBar, AFifthOfTheDrawnWidthBelowTheModel) {
  const PictureLayout l = PlanLayout(1200, 900, false);
  // 100 mm drawn 8 pixels to the millimetre, from x = 100 to 900: 20 mm.
  const ScaleBarPlan plan = PlanScaleBar(l, 8.0, 100.0, 900.0, 500.0);
  EXPECT_EQ(plan.length.label, "20");
  EXPECT_DOUBLE_EQ(plan.from.x, 100.0);
  EXPECT_DOUBLE_EQ(plan.to.x - plan.from.x, 160.0);
  EXPECT_EQ(plan.from.y, plan.to.y);
  EXPECT_GT(plan.from.y - plan.tick, 500.0) << "below the model";
  EXPECT_GT(plan.label.x, plan.to.x);
  // Below a model that fills the plot's height: in the room below the plot,
  // inside the picture.
  const double plot_bottom = l.plot_y + l.plot_height;
  const ScaleBarPlan low = PlanScaleBar(l, 8.0, 100.0, 900.0, plot_bottom);
  EXPECT_GT(low.from.y - low.tick, plot_bottom);
  EXPECT_LT(low.label.y + l.text_size / 2, l.height - l.margin / 2);
  // A model of no width is measured by the plot's width.
  const ScaleBarPlan flat = PlanScaleBar(l, 2.0, 300.0, 300.0, 500.0);
  EXPECT_EQ(flat.length.length, RoundLengthNear(l.plot_width / 2.0 / 5).length);
}

// ---- the plot and the panel -------------------------------------------------

TEST(PlanLayout, AtTheDefaultSizeOneUnitIsAPixel) {
  const PictureLayout legend = PlanLayout(1200, 900, true);
  EXPECT_EQ(legend.unit, 1.0);
  EXPECT_EQ(legend.plot_x, 16);
  EXPECT_EQ(legend.plot_y, 56);  // below the title: 16 + 22 + 18
  EXPECT_EQ(legend.plot_width, 1200 - 300 - 2 * 16);
  EXPECT_EQ(legend.plot_height, 900 - 56 - 16 - 28);  // and the scale bar below it
  EXPECT_EQ(legend.panel_x, 16 + legend.plot_width + 24);
  EXPECT_EQ(legend.title.x, 16);
  EXPECT_EQ(legend.title.y, 16 + 22);
  EXPECT_EQ(legend.subject_right, 1200 - 16);
  // The colour bar needs less room than the legend: the plot takes it.
  const PictureLayout bar = PlanLayout(1200, 900, false);
  EXPECT_EQ(bar.plot_width, 1200 - 170 - 2 * 16);
  EXPECT_EQ(bar.plot_height, legend.plot_height);
}

TEST(PlanLayout, PartsStayInsideThePictureAtEverySize) {
  // The smallest and largest sides that --size takes, and shapes between.
  const int sizes[][2] = {{200, 200},  {8000, 8000}, {200, 8000},  {8000, 200},
                          {1200, 900}, {2400, 900},  {1200, 1800}, {333, 777}};
  for (const auto& size : sizes) {
    for (const bool legend : {false, true}) {
      const int width = size[0], height = size[1];
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                   (legend ? " legend" : " colour bar"));
      const PictureLayout l = PlanLayout(width, height, legend);
      EXPECT_DOUBLE_EQ(l.unit, std::min(width / 1200.0, height / 900.0));
      EXPECT_GE(l.plot_x, 0);
      EXPECT_GT(l.plot_y, l.title.y) << "the plot starts below the title";
      EXPECT_GE(l.plot_width, 1);
      EXPECT_GE(l.plot_height, 1);
      EXPECT_LE(l.plot_y + l.plot_height, height - l.margin + 1);
      EXPECT_GT(l.panel_x, l.plot_x + l.plot_width) << "the panel is right of the plot";
      EXPECT_LT(l.panel_x, width);
      EXPECT_LE(l.subject_right, width);
    }
  }
}

// ---- the colour bar -------------------------------------------------------

TEST(BarFraction, PlacesValuesAlongTheRange) {
  struct Case {
    const char* name;
    std::vector<double> range;
    double value, fraction;
  };
  const Case cases[] = {
      {"low end", {2, 6}, 2, 0.0},
      {"high end", {2, 6}, 6, 1.0},
      {"between", {2, 6}, 3, 0.25},
      {"negative range", {-8, -4}, -5, 0.75},
      {"below the range", {2, 6}, 0, -0.5},
      // No width, or no values: every value in the middle of the map.
      {"range of no width", {1.5}, 1.5, 0.5},
      {"empty range", {}, 3, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(BarFraction(RangeOf(c.range), c.value), c.fraction);
  }
}

TEST(TickLabel, HasThreeSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},        {1.0, "1"},
      {0.5, "0.5"},      {-2.25, "-2.25"},
      {1.23456, "1.23"}, {0.000123456, "0.000123"},
      {1e-5, "1e-05"},   {12345.678, "1.23e+04"},
      {999.6, "1e+03"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TickLabel(value), text) << value;
}

struct TickCase {
  const char* name;
  std::vector<double> magnitudes;
  std::vector<double> values;  // of the ticks, low to high
};

TEST(PlanColourBar, TicksSpanTheRangeWhereTheirColoursAre) {
  const TickCase cases[] = {
      {"from zero", {0.0, 2.0, 0.7}, {0.0, 0.5, 1.0, 1.5, 2.0}},
      {"negative", {-3.0, -1.0}, {-3.0, -2.5, -2.0, -1.5, -1.0}},
      {"tiny", {1e-9, 5e-9}, {1e-9, 2e-9, 3e-9, 4e-9, 5e-9}},
  };
  const PictureLayout l = PlanLayout(1200, 900, false);
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ValueRange range = RangeOf(c.magnitudes);
    const ColourBarPlan plan = PlanColourBar(l, range, false);
    ASSERT_EQ(plan.ticks.size(), c.values.size());
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      const ColourBarTick& tick = plan.ticks[k];
      EXPECT_DOUBLE_EQ(tick.value, c.values[k]);
      // The strip beside the tick has the colour of the tick's value.
      const double fraction = BarFraction(range, tick.value);
      EXPECT_NEAR(tick.y, plan.bar.y + plan.bar.height * (1.0 - fraction), 1e-9);
      const int strip =
          std::min(kColourBarStrips - 1,
                   static_cast<int>((tick.y - plan.bar.y) / plan.bar.height * kColourBarStrips));
      EXPECT_NEAR(StripOf(plan, strip).fraction, fraction, 1.0 / kColourBarStrips);
      // Its number stands right of its mark, on its line.
      EXPECT_GT(tick.label.x, plan.tick_end);
      EXPECT_NEAR(tick.label.y, tick.y, l.text_size);
    }
  }
}

TEST(PlanColourBar, RangeOfNoWidthHasOneTickOnTheBar) {
  const PictureLayout l = PlanLayout(1200, 900, false);
  const ColourBarPlan plan = PlanColourBar(l, RangeOf({0.25, 0.25}), false);
  ASSERT_EQ(plan.ticks.size(), 1u);
  EXPECT_EQ(plan.ticks[0].value, 0.25);
  EXPECT_GE(plan.ticks[0].y, plan.bar.y);
  EXPECT_LE(plan.ticks[0].y, plan.bar.y + plan.bar.height);
}

TEST(PlanColourBar, EmptyRangeHasANoteBelowTheBarInPlaceOfTicks) {
  const PictureLayout l = PlanLayout(1200, 900, false);
  const ColourBarPlan plan = PlanColourBar(l, ValueRange{}, false);
  EXPECT_TRUE(plan.ticks.empty());
  EXPECT_GT(plan.empty_note.y, plan.bar.y + plan.bar.height);
  EXPECT_LT(plan.empty_note.y, plan.flux_key_from.y);
}

TEST(PlanColourBar, StripsCoverTheBarFromHighToLow) {
  const int sizes[][2] = {{1200, 900}, {200, 200}, {8000, 250}, {250, 8000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    const ColourBarPlan plan =
        PlanColourBar(PlanLayout(size[0], size[1], false), RangeOf({0, 1}), false);
    EXPECT_GE(plan.bar.height, 40.0);
    EXPECT_DOUBLE_EQ(StripOf(plan, 0).box.y, plan.bar.y);
    for (int k = 0; k < kColourBarStrips; ++k) {
      const ColourBarStrip strip = StripOf(plan, k);
      EXPECT_EQ(strip.box.x, plan.bar.x);
      EXPECT_EQ(strip.box.width, plan.bar.width);
      const double bottom = strip.box.y + strip.box.height;
      if (k + 1 < kColourBarStrips) {
        const ColourBarStrip next = StripOf(plan, k + 1);
        EXPECT_GE(bottom, next.box.y) << "a gap below strip " << k;
        EXPECT_LT(next.fraction, strip.fraction) << "the bar falls from its top";
      } else {
        EXPECT_GE(bottom, plan.bar.y + plan.bar.height);
      }
      EXPECT_GT(strip.fraction, 0.0);
      EXPECT_LT(strip.fraction, 1.0);
    }
  }
}

TEST(PlanColourBar, KeysFollowOneBelowAnother) {
  const PictureLayout l = PlanLayout(1200, 900, false);
  const ColourBarPlan both = PlanColourBar(l, RangeOf({0, 1}), true);
  const double bar_bottom = both.bar.y + both.bar.height;
  EXPECT_TRUE(both.no_result_key);
  EXPECT_GT(both.no_result_swatch.y, bar_bottom + l.text_size) << "below the lowest tick's number";
  EXPECT_GT(both.flux_key_from.y, both.no_result_swatch.y + both.no_result_swatch.height);
  EXPECT_EQ(both.flux_key_from.y, both.flux_key_to.y);
  EXPECT_EQ(both.flux_key_to.x - both.flux_key_from.x, both.bar.width);

  // Without the grey key the flux lines' key takes its place.
  const ColourBarPlan flux_only = PlanColourBar(l, RangeOf({0, 1}), false);
  EXPECT_FALSE(flux_only.no_result_key);
  EXPECT_EQ(flux_only.flux_key_label.y, both.no_result_label.y);
}

// ---- the legend -------------------------------------------------------------

TEST(PlanLegend, RowsThatDoNotFitAreCountedOnALastLine) {
  // At 1200x900 the rows start 64 pixels down, 22 apart, and 820 pixels
  // are left above the bottom margin: room for 37 lines.
  struct Case {
    std::size_t entries, rows, left_out;
  };
  const Case cases[] = {{0, 0, 0},   {1, 1, 0},   {36, 36, 0},
                        {37, 37, 0}, {38, 36, 2}, {100000, 36, 99964}};
  const PictureLayout l = PlanLayout(1200, 900, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries");
    const LegendPlan plan = PlanLegend(l, c.entries);
    EXPECT_EQ(plan.rows.size(), c.rows);
    EXPECT_EQ(plan.left_out, c.left_out);
    if (c.left_out > 0) {
      EXPECT_DOUBLE_EQ(plan.left_out_label.y, plan.rows.back().label.y + 22);
    }
  }
}

TEST(PlanLegend, RowsStackDownwardsInsideThePicture) {
  const int sizes[][2] = {{1200, 900}, {200, 200}, {8000, 200}, {200, 8000}, {1301, 977}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    const PictureLayout l = PlanLayout(size[0], size[1], true);
    const LegendPlan plan = PlanLegend(l, 1000000);
    ASSERT_FALSE(plan.rows.empty());
    EXPECT_GT(plan.rows.front().swatch.y, l.plot_y);
    for (std::size_t n = 0; n < plan.rows.size(); ++n) {
      const LegendRow& row = plan.rows[n];
      EXPECT_EQ(row.swatch.x, l.panel_x);
      EXPECT_GT(row.label.x, row.swatch.x + row.swatch.width) << "the text right of its swatch";
      EXPECT_GE(row.label.y, row.swatch.y + row.swatch.height / 2);
      if (n > 0) {
        EXPECT_GE(row.swatch.y, plan.rows[n - 1].swatch.y + plan.rows[n - 1].swatch.height)
            << "row " << n << " overlaps the one above";
      }
    }
    EXPECT_LE(plan.left_out_label.y, size[1] - l.margin) << "the last line leaves the picture";
  }
}

}  // namespace
}  // namespace sheet
