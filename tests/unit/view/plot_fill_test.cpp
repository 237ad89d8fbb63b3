// The plot's pixels without results: each region coloured by its kind, in
// shades that tell touching regions of one kind apart, handed out in order of
// region number whatever the order the elements came in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "view/plot_fill.h"

namespace sheet {
namespace {

// A band of the plot, x0 <= x < x1, its full height, as one quadrilateral.
void FillBand(PlotFill& plot, double x0, double x1, std::int32_t region) {
  const Point2 corners[4] = {{x0, 0}, {x1, 0}, {x1, 10}, {x0, 10}};
  plot.Fill(corners, 4, 0, region);
}

TEST(PlotFill, TouchingRegionsOfOneKindTakeDifferentShades) {
  RegionTable regions;
  regions.present = true;
  for (int n = 1; n <= 9; ++n) {
    RegionRow row;
    row.kind = "AIR";
    row.first_material = row.second_material = n;
    regions.rows.push_back(row);
  }
  regions.rows[2 - 1].kind = "IRON";
  regions.rows[5 - 1].kind = "IRON";
  regions.rows[7 - 1].kind = "IRON";
  regions.rows[9 - 1].kind = "COIL";

  // Side by side, in the order the elements come: 7 | 2 | 5 | 9 | 12
  // (region 12 has no row).
  PlotFill plot(50, 10);
  FillBand(plot, 0, 10, 7);
  FillBand(plot, 10, 20, 2);
  FillBand(plot, 20, 30, 5);
  FillBand(plot, 30, 40, 9);
  FillBand(plot, 40, 50, 12);
  const std::vector<LegendEntry> legend = plot.ShadeRegions(regions);

  // 2 comes first and takes the base colour; 5 and 7 each touch it, not one
  // another; 9 touches only regions of other kinds.
  const Rgb iron = KindColour(DrawnKind::ordinary, 0);
  const Rgb iron_shade = KindColour(DrawnKind::ordinary, 1);
  struct Expected {
    std::int32_t region;
    Rgb swatch;
    int x;  // a pixel of the region
  };
  const Expected expected[] = {{2, iron, 15},
                               {5, iron_shade, 25},
                               {7, iron_shade, 5},
                               {9, KindColour(DrawnKind::coil, 0), 35},
                               {12, KindColour(DrawnKind::no_row, 0), 45}};
  ASSERT_EQ(legend.size(), std::size(expected));
  for (std::size_t k = 0; k < legend.size(); ++k) {
    SCOPED_TRACE("region " + std::to_string(expected[k].region));
    EXPECT_EQ(legend[k].region, expected[k].region);
    EXPECT_EQ(Pixel(legend[k].swatch), Pixel(expected[k].swatch));
    EXPECT_EQ(plot.pixels()[5 * plot.width() + expected[k].x], Pixel(expected[k].swatch));
  }
  EXPECT_NE(Pixel(iron), Pixel(iron_shade));
}

TEST(PlotFill, LeavesPixelsOutsideTheModelClear) {
  PlotFill plot(30, 10);
  FillBand(plot, 10, 20, 1);
  EXPECT_EQ(plot.stride(), 4 * 30);
  plot.ShadeRegions(RegionTable{});
  EXPECT_EQ(plot.pixels()[5 * 30 + 5], 0u);
  EXPECT_EQ(plot.pixels()[5 * 30 + 25], 0u);
  EXPECT_EQ(plot.pixels()[5 * 30 + 15], Pixel(KindColour(DrawnKind::no_row, 0)));
}

// The potential's fill: each pixel takes the value at its centre, linear over
// each triangle, whichever way round the corners go. With a ramp whose k-th
// colour is k, a pixel holds its value rounded.
TEST(PlotFill, InterpolatedFillTakesTheValueAtEachPixelCentre) {
  ValueColours ramp;
  for (std::uint32_t k = 0; k <= 200; ++k) ramp.colours.push_back(k);
  ramp.low = 0;
  ramp.high = 200;
  ramp.missing = 999;
  auto value = [](Point2 p) { return 5 * p.x + 3 * p.y; };
  struct Case {
    const char* name;
    std::vector<Point2> corners;
  };
  const Case cases[] = {
      {"counter-clockwise triangle", {{1, 1}, {19, 2}, {4, 19}}},
      {"clockwise triangle", {{1, 1}, {4, 19}, {19, 2}}},
      {"quadrilateral", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}},
      {"clockwise quadrilateral", {{0, 0}, {0, 20}, {20, 20}, {20, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotFill plot(20, 20);
    std::vector<double> values;
    for (const Point2& p : c.corners) values.push_back(value(p));
    plot.FillInterpolated(c.corners.data(), values.data(), static_cast<int>(c.corners.size()), ramp,
                          1);
    int filled = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (plot.raster().RegionAt(x, y) == 0) continue;
        ++filled;
        const double expected = value({x + 0.5, y + 0.5});
        EXPECT_NEAR(plot.pixels()[y * 20 + x], expected, 0.5 + 1e-6) << x << ", " << y;
      }
    }
    EXPECT_GT(filled, 100);
  }
  // A corner without a value: the triangle takes the missing colour.
  PlotFill plot(20, 20);
  const Point2 corners[3] = {{0, 0}, {20, 0}, {0, 20}};
  const double values[3] = {1.0, std::nan(""), 2.0};
  plot.FillInterpolated(corners, values, 3, ramp, 1);
  EXPECT_EQ(plot.pixels()[5 * 20 + 5], 999u);
}

// The region that alone meets the outside: a frame round the others is one;
// once another region reaches the plot's edge there is none.
TEST(PlotFill, OuterRegionIsTheOneAloneOnTheOutline) {
  PlotFill ring(30, 30);
  const Point2 whole[4] = {{1, 1}, {29, 1}, {29, 29}, {1, 29}};
  const Point2 inner[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  ring.Fill(whole, 4, 0, 7);
  ring.Fill(inner, 4, 0, 3);
  EXPECT_EQ(ring.OuterRegion(), 7);
  EXPECT_EQ(ring.RegionNumberAt(15, 15), 3);
  EXPECT_EQ(ring.RegionNumberAt(0, 0), 0);

  PlotFill bands(30, 10);
  FillBand(bands, 0, 15, 7);
  FillBand(bands, 15, 30, 3);
  EXPECT_EQ(bands.OuterRegion(), 0);
  PlotFill empty(10, 10);
  EXPECT_EQ(empty.OuterRegion(), 0);
}

// Prop.csv makes an ordinary region air or iron; the other kinds stay.
TEST(PlotFill, OrdinaryRegionsAreShownAsTheirMaterialMakesThem) {
  RegionTable regions;
  regions.present = true;
  for (const char* kind : {"AIR", "IRON", "COIL", "AIR"}) {
    RegionRow row;
    row.kind = kind;
    row.first_material = row.second_material = static_cast<std::int32_t>(regions.rows.size() + 1);
    regions.rows.push_back(row);
  }
  regions.materials = {{1, Magnetism::air}, {2, Magnetism::iron}, {3, Magnetism::air}};
  PlotFill plot(40, 10);
  FillBand(plot, 0, 10, 1);
  FillBand(plot, 10, 20, 2);
  FillBand(plot, 20, 30, 3);
  FillBand(plot, 30, 40, 4);
  plot.ShadeRegions(regions);
  const std::uint32_t* row = plot.pixels() + 5 * plot.width();
  EXPECT_EQ(row[5], Pixel(KindColour(DrawnKind::air, 0)));
  EXPECT_EQ(row[15], Pixel(KindColour(DrawnKind::iron, 0)));
  EXPECT_EQ(row[25], Pixel(KindColour(DrawnKind::coil, 0)));
  // Material 4 is not in Prop.csv: as before, an ordinary region.
  EXPECT_EQ(row[35], Pixel(KindColour(DrawnKind::ordinary, 0)));
  EXPECT_NE(Pixel(KindColour(DrawnKind::air, 0)), Pixel(KindColour(DrawnKind::iron, 0)));
}

}  // namespace
}  // namespace sheet
