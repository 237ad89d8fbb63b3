// A PNG picture decoded with cairo, for the tests of sheetview's pictures:
// its size and the colour of any pixel.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace sheet::testing {

struct Colour {
  int r = 0, g = 0, b = 0;
  // Green weighs most: pure red (255, 0, 0) gives 510 / 8 = 63 after integer division, while white
  // gives 255.
  int Luminance() const { return (2 * r + 5 * g + b) / 8; }
  bool White() const { return r == 255 && g == 255 && b == 255; }
};

// True only when every channel differs by no more than `tolerance`, the bound itself included.
inline bool Near(Colour a, Colour b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Colour c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class Png {
 public:
  // Construction never fails outright, so ok() is to be checked before any pixel is read.
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
  bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_.get()); }
  int height() const { return cairo_image_surface_get_height(surface_.get()); }
  Colour At(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    // Reads one 32-bit pixel in the machine's byte order, where cairo's image formats keep red in
    // bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Alpha is dropped. x and y must lie
    // inside the picture.
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
            static_cast<int>(pixel & 0xFF)};
  }
  // The darkest pixel of row y from x - reach to x + reach.
  int DarkestNear(int x, int y, int reach) const {
    int darkest = 255;
    // Starting at 255 means an all-white span returns 255. Every column from x - reach to x +
    // reach must lie inside the row.
    for (int k = x - reach; k <= x + reach; ++k) darkest = std::min(darkest, At(k, y).Luminance());
    return darkest;
  }

 private:
  // Owns the surface and destroys it with the Png; the unique_ptr also makes a Png move-only.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

}  // namespace sheet::testing
