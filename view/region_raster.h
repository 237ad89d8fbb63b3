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

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "view/contours.h"

namespace sheet {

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
  // boundary (through the cell's centre where three or four do).
  template <typename Emit>
  void TraceBoundaries(Emit&& emit) const {
    for (int j = -1; j < height_; ++j) {
      for (int i = -1; i < width_; ++i) {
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
  int width_;
  int height_;
  unsigned char* pixels_;
  int stride_;
  std::vector<std::uint32_t> ids_;
};

}  // namespace sheet
