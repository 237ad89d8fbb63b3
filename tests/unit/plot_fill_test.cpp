// The plot's pixels without results: each region coloured by its kind, in
// shades that tell touching regions of one kind apart, handed out in order of
// region number whatever the order the elements came in.
#include <gtest/gtest.h>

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
  const Rgb iron = KindColour(kOrdinaryKind, 0);
  const Rgb iron_shade = KindColour(kOrdinaryKind, 1);
  struct Expected {
    std::int32_t region;
    Rgb swatch;
    int x;  // a pixel of the region
  };
  const Expected expected[] = {{2, iron, 15},
                               {5, iron_shade, 25},
                               {7, iron_shade, 5},
                               {9, KindColour(kCoilKindCode, 0), 35},
                               {12, KindColour(kNoRowKind, 0), 45}};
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
  EXPECT_EQ(plot.pixels()[5 * 30 + 15], Pixel(KindColour(kNoRowKind, 0)));
}

}  // namespace
}  // namespace sheet
