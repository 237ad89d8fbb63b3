// The plot area as pixels: every element filled with its colour, and with the
// index of its region in a buffer of the same size. The region boundaries,
// and the outline of the model, are then found in that buffer where
// neighbouring pixels hold different regions: in memory the size of the
// picture, whatever the size of the mesh.
//
// A pixel belongs to the element that covers its centre. Corners are snapped
// to 1/256 of a pixel and the coverage test is exact, with a fixed rule for a
// centre on an edge or a corner, so the elements of a mesh cover each pixel
// centre inside it once: no gaps, no pixel painted twice.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "view/contours.h"

namespace sheet {

// The colours of a value interpolated over the elements: the value's place
// in [low, high] picks one of `colours` (low to high, clamped at the ends),
// and a value that is not a number takes `missing`.
struct ValueColours {
  std::vector<std::uint32_t> colours;
  double low = 0.0, high = 1.0;
  std::uint32_t missing = 0;

  std::uint32_t At(double value) const {
    const double span = high > low ? high - low : 0.0;
    const double f = span > 0 ? (value - low) / span : 0.5;
    const double last = static_cast<double>(colours.size() - 1);
    const double k = f > 0 ? std::min(last, f * last + 0.5) : 0.0;
    return colours[static_cast<std::size_t>(k)];
  }
};

class RegionRaster {
 public:
  // `pixels`: width x height 32-bit pixels, `stride` bytes from one row to
  // the next (a cairo image's data); they are written, never read.
  RegionRaster(int width, int height, std::uint32_t* pixels, int stride);

  int width() const { return width_; }
  int height() const { return height_; }

  // Fills the triangle (corners in pixels) with `colour` and region index
  // `region` (from 1; 0 is outside the model). A triangle with a corner that
  // is not finite is left out.
  void FillTriangle(const Point2 p[3], std::uint32_t colour, std::uint32_t region);
  // A triangle (3 corners) or a quadrilateral (4), as two triangles.
  void FillElement(const Point2* p, int corners, std::uint32_t colour, std::uint32_t region);
  // The same, each pixel coloured by the value at its centre, interpolated
  // linearly over each triangle from the corner values v (a quadrilateral
  // as the two triangles that its contour lines take, view/contours.h). A
  // triangle with a value that is not a number takes the missing colour.
  void FillInterpolated(const Point2* p, const double* v, int corners, const ValueColours& colours,
                        std::uint32_t region);

  // The region index of a pixel; 0 outside the model.
  std::uint32_t RegionAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return ids_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)];
  }

  // Colours every pixel inside the model by its region: colours[index].
  void ColourByRegion(const std::vector<std::uint32_t>& colours);

  // The pairs of region indices (smaller first) that touch, each once.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> TouchingRegions() const;

  // Calls emit(a, b) for segments, in pixels, that run between pixels of
  // different regions (outside counting as one): marching squares over the
  // pixel centres, each cell joining the midpoints of its edges that cross a
  // boundary (through the cell's centre where three or four do). With
  // `open_edges` (the raster is a window on a larger model) the raster's own
  // edges are no boundary: only cells of four pixels inside are traced.
  template <typename Emit>
  void TraceBoundaries(Emit&& emit, bool open_edges = false) const {
    const int first = open_edges ? 0 : -1;
    const int last_row = open_edges ? height_ - 1 : height_;
    const int last_column = open_edges ? width_ - 1 : width_;
    for (int j = first; j < last_row; ++j) {
      for (int i = first; i < last_column; ++i) {
        const std::uint32_t a = RegionAt(i, j), b = RegionAt(i + 1, j);
        const std::uint32_t c = RegionAt(i, j + 1), d = RegionAt(i + 1, j + 1);
        if (a == b && a == c && a == d) continue;
        const double x = i + 1.0, y = j + 1.0;  // the cell's centre
        Point2 ends[4];
        int found = 0;
        if (a != b) ends[found++] = {x, y - 0.5};
        if (b != d) ends[found++] = {x + 0.5, y};
        if (d != c) ends[found++] = {x, y + 0.5};
        if (c != a) ends[found++] = {x - 0.5, y};
        if (found == 2) {
          emit(ends[0], ends[1]);
        } else {
          for (int k = 0; k < found; ++k) emit(ends[k], Point2{x, y});
        }
      }
    }
  }

 private:
  template <typename Shade>
  void Scan(const Point2 p[3], const double v[3], std::uint32_t region, Shade&& shade);

  int width_;
  int height_;
  unsigned char* pixels_;
  int stride_;
  std::vector<std::uint32_t> ids_;
};

}  // namespace sheet
