// The plot's pixels, filled element by element while Model.msh's element
// block is read: each element in its colour, and with the index of its region
// (view/region_raster.h), so that the region boundaries, and the region
// shades of a picture without results, follow from the pixels alone. Regions
// are indexed from 1 in the order they first appear.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "view/colour_maps.h"
#include "view/contours.h"
#include "view/picture_layout.h"
#include "view/region_kinds.h"
#include "view/region_raster.h"

namespace sheet {

// An element's colour with results: its B magnitude on viridis over the
// range, or grey for an element without a result (NaN).
std::uint32_t MagnitudePixel(double magnitude, const ValueRange& range);

// The colours of a node value interpolated over the elements: viridis over
// the range, grey where a node has no result.
ValueColours InterpolatedColours(const ValueRange& range);

struct LegendEntry {
  std::int32_t region = 0;
  Rgb swatch;
};

class PlotFill {
 public:
  PlotFill(int width, int height);
  PlotFill(const PlotFill&) = delete;
  PlotFill& operator=(const PlotFill&) = delete;

  int width() const { return raster_.width(); }
  int height() const { return raster_.height(); }
  // 32-bit ARGB pixels, row after row, stride() bytes apart: clear outside
  // the model.
  std::uint32_t* pixels() { return pixels_.data(); }
  int stride() const { return 4 * width(); }
  const RegionRaster& raster() const { return raster_; }
  // The region number of a pixel; 0 outside the model.
  std::int32_t RegionNumberAt(int x, int y) const { return numbers_[raster_.RegionAt(x, y)]; }
  // The one region whose pixels alone meet the outside of the model (or the
  // plot's edge); 0 when several do, or none.
  std::int32_t OuterRegion() const;

  // Fills a triangle or quadrilateral (corners in pixels of the plot).
  void Fill(const Point2* corners, int corner_count, std::uint32_t colour, std::int32_t region);
  // The same, coloured by the corner values interpolated over it.
  void FillInterpolated(const Point2* corners, const double* values, int corner_count,
                        const ValueColours& colours, std::int32_t region);

  // Colours every element by its region's kind, in shades so that touching
  // regions of one kind differ: in order of region number, each takes the
  // first shade that no touching region of its kind has. Returns the regions
  // with their colours, in order of region number.
  std::vector<LegendEntry> ShadeRegions(const RegionTable& regions);

 private:
  std::vector<std::uint32_t> pixels_;
  RegionRaster raster_;
  std::uint32_t IndexOf(std::int32_t region);

  std::unordered_map<std::int32_t, std::uint32_t> index_of_;
  std::vector<std::int32_t> numbers_{0};  // numbers_[index]; 0 unused
};

}  // namespace sheet
