/*
 * Fills the plot's pixels and a raster of region indices together. Fill and FillInterpolated hand
 * each element to the RegionRaster with the index that IndexOf gives its region number. Once every
 * element is in, OuterRegion reads the index raster for the region at the model's outside.
 * ShadeRegions recolours the pixels of each index by region kind, choosing shades from the
 * raster's pairs of touching regions.
 */
#include "view/plot_fill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sheet {

std::uint32_t MagnitudePixel(double magnitude, const ValueRange& range) {
  return std::isnan(magnitude) ? Pixel(kNoResultColour)
                               : Pixel(Viridis(BarFraction(range, magnitude)));
}

PlotFill::PlotFill(int width, int height)
    : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0),
      raster_(width, height, pixels_.data(), 4 * width) {}

// Colour k of the 1024 is viridis at k / 1023, so the table runs from 0 to 1 inclusive; an empty
// range leaves low and high at their defaults.
ValueColours InterpolatedColours(const ValueRange& range) {
  // Finer than the eye tells apart, and cheaper per pixel than the map.
  constexpr int kSteps = 1024;
  ValueColours c;
  c.colours.reserve(kSteps);
  for (int k = 0; k < kSteps; ++k) c.colours.push_back(Pixel(Viridis(k / (kSteps - 1.0))));
  if (!range.empty()) {
    c.low = range.low;
    c.high = range.high;
  }
  c.missing = Pixel(kNoResultColour);
  return c;
}

std::uint32_t PlotFill::IndexOf(std::int32_t region) {
  // A region number gets the next index only the first time it is seen; numbers_ starts as {0}, so
  // regions met as 7, 3, 7 get indices 1, 2, 1.
  const auto [where, added] =
      index_of_.try_emplace(region, static_cast<std::uint32_t>(numbers_.size()));
  if (added) numbers_.push_back(region);
  return where->second;
}

void PlotFill::Fill(const Point2* corners, int corner_count, std::uint32_t colour,
                    std::int32_t region) {
  raster_.FillElement(corners, corner_count, colour, IndexOf(region));
}

void PlotFill::FillInterpolated(const Point2* corners, const double* values, int corner_count,
                                const ValueColours& colours, std::int32_t region) {
  raster_.FillInterpolated(corners, values, corner_count, colours, IndexOf(region));
}

std::int32_t PlotFill::OuterRegion() const {
  std::uint32_t outer = 0;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) {
      const std::uint32_t here = raster_.RegionAt(x, y);
      // Skips pixels outside the model and pixels of the region already found.
      if (here == 0 || here == outer) continue;
      // A pixel whose four neighbours all have a nonzero index is inside the model, away from its
      // outside.
      if (raster_.RegionAt(x - 1, y) != 0 && raster_.RegionAt(x + 1, y) != 0 &&
          raster_.RegionAt(x, y - 1) != 0 && raster_.RegionAt(x, y + 1) != 0) {
        continue;
      }
      // A second region at the outside makes the answer 0; if none is found, outer stays 0 and
      // numbers_[0] gives 0.
      if (outer != 0) return 0;
      outer = here;
    }
  }
  return numbers_[outer];
}

std::vector<LegendEntry> PlotFill::ShadeRegions(const RegionTable& regions) {
  const std::size_t count = numbers_.size();
  std::vector<std::vector<std::uint32_t>> touching(count);
  // Each touching pair is recorded in both directions, so either region sees the other.
  for (const auto& [a, b] : raster_.TouchingRegions()) {
    touching[a].push_back(b);
    touching[b].push_back(a);
  }
  std::vector<std::uint32_t> order;
  // Index 0 is left out, as it stands for the outside of the model.
  for (std::uint32_t k = 1; k < count; ++k) order.push_back(k);
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return numbers_[a] < numbers_[b]; });
  std::vector<int> shade(count, -1);
  std::vector<std::uint32_t> colours(count, 0);
  std::vector<LegendEntry> legend;
  for (const std::uint32_t k : order) {
    const DrawnKind kind = regions.DrawnKindOf(numbers_[k]);
    std::vector<int> taken;
    for (const std::uint32_t other : touching[k]) {
      // Only neighbours already shaded and of the same drawn kind rule out a shade: if they hold 0
      // and 1, the loop below gives 2.
      if (shade[other] >= 0 && regions.DrawnKindOf(numbers_[other]) == kind) {
        taken.push_back(shade[other]);
      }
    }
    int s = 0;
    while (std::find(taken.begin(), taken.end(), s) != taken.end()) ++s;
    shade[k] = s;
    const Rgb swatch = KindColour(kind, s);
    colours[k] = Pixel(swatch);
    legend.push_back({numbers_[k], swatch});
  }
  // colours is indexed by region index; colours[0] stays 0.
  raster_.ColourByRegion(colours);
  return legend;
}

}  // namespace sheet
