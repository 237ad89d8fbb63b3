#include "view/region_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sheet {
namespace {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kOne = std::int64_t{1} << kSubpixelBits;
constexpr std::int64_t kHalf = kOne / 2;
// Corners far outside the plot area are pulled in to this many pixels; the
// plot fits the mesh, so only a stray corner is ever moved.
constexpr double kFarthest = 1 << 20;

struct Fixed {
  std::int64_t x, y;
};

Fixed Snap(const Point2& p) {
  return {std::llround(std::clamp(p.x, -kFarthest, kFarthest) * kOne),
          std::llround(std::clamp(p.y, -kFarthest, kFarthest) * kOne)};
}

// Positive when p lies to the interior side of a -> b in a triangle of
// positive area.
std::int64_t EdgeValue(const Fixed& a, const Fixed& b, const Fixed& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Which of the two triangles on an edge takes a centre that lies exactly on
// it: the one that runs along it in this direction. Exactly one of d and -d
// qualifies, so the two never both take it or both leave it.
bool TakesCentresOnEdge(const Fixed& a, const Fixed& b) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  return dy > 0 || (dy == 0 && dx < 0);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

RegionRaster::RegionRaster(int width, int height, std::uint32_t* pixels, int stride)
    : width_(width),
      height_(height),
      pixels_(reinterpret_cast<unsigned char*>(pixels)),
      stride_(stride),
      ids_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

// shade(edge values, area) gives a pixel's colour from the values of the
// three edges at its centre: edge e's value over the area is the weight of
// the corner across from it, (e + 2) % 3, in the corner values `values`.
template <typename Shade>
void RegionRaster::Scan(const Point2 p[3], const double values[3], std::uint32_t region,
                        Shade&& shade) {
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(p[k].x) || !std::isfinite(p[k].y)) return;
  }
  Fixed v[3] = {Snap(p[0]), Snap(p[1]), Snap(p[2])};
  double corner[3] = {values[0], values[1], values[2]};
  const std::int64_t area = EdgeValue(v[0], v[1], v[2]);
  if (area == 0) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(corner[1], corner[2]);
  }

  const std::int64_t min_x = std::min({v[0].x, v[1].x, v[2].x});
  const std::int64_t max_x = std::max({v[0].x, v[1].x, v[2].x});
  const std::int64_t min_y = std::min({v[0].y, v[1].y, v[2].y});
  const std::int64_t max_y = std::max({v[0].y, v[1].y, v[2].y});
  // Pixels whose centre (i + 1/2) lies within the bounds.
  const std::int64_t x0 = std::max<std::int64_t>(0, -FloorDiv(-(min_x - kHalf), kOne));
  const std::int64_t x1 = std::min<std::int64_t>(width_ - 1, FloorDiv(max_x - kHalf, kOne));
  const std::int64_t y0 = std::max<std::int64_t>(0, -FloorDiv(-(min_y - kHalf), kOne));
  const std::int64_t y1 = std::min<std::int64_t>(height_ - 1, FloorDiv(max_y - kHalf, kOne));
  if (x0 > x1 || y0 > y1) return;

  // Each edge: its value at the first centre of a row, its steps along x and
  // y, and -1 for an edge that does not take the centres on it.
  std::int64_t row_value[3], step_x[3], step_y[3], bias[3];
  const Fixed first{x0 * kOne + kHalf, y0 * kOne + kHalf};
  for (int e = 0; e < 3; ++e) {
    const Fixed& a = v[e];
    const Fixed& b = v[(e + 1) % 3];
    row_value[e] = EdgeValue(a, b, first);
    step_x[e] = -(b.y - a.y) * kOne;
    step_y[e] = (b.x - a.x) * kOne;
    bias[e] = TakesCentresOnEdge(a, b) ? 0 : -1;
  }
  for (std::int64_t y = y0; y <= y1; ++y) {
    std::int64_t value[3] = {row_value[0], row_value[1], row_value[2]};
    auto* row = reinterpret_cast<std::uint32_t*>(pixels_ + y * stride_);
    std::uint32_t* ids = ids_.data() + y * width_;
    for (std::int64_t x = x0; x <= x1; ++x) {
      if (value[0] + bias[0] >= 0 && value[1] + bias[1] >= 0 && value[2] + bias[2] >= 0) {
        row[x] = shade(value, std::abs(area), corner);
        ids[x] = region;
      }
      for (int e = 0; e < 3; ++e) value[e] += step_x[e];
    }
    for (int e = 0; e < 3; ++e) row_value[e] += step_y[e];
  }
}

void RegionRaster::FillTriangle(const Point2 p[3], std::uint32_t colour, std::uint32_t region) {
  static constexpr double kNone[3] = {};
  Scan(p, kNone, region,
       [colour](const std::int64_t*, std::int64_t, const double*) { return colour; });
}

void RegionRaster::FillInterpolated(const Point2* p, const double* v, int corners,
                                    const ValueColours& colours, std::uint32_t region) {
  auto fill = [&](const Point2 q[3], const double w[3]) {
    if (std::isnan(w[0]) || std::isnan(w[1]) || std::isnan(w[2])) {
      FillTriangle(q, colours.missing, region);
      return;
    }
    Scan(q, w, region, [&](const std::int64_t* edge, std::int64_t area, const double* corner) {
      const double value =
          (static_cast<double>(edge[0]) * corner[2] + static_cast<double>(edge[1]) * corner[0] +
           static_cast<double>(edge[2]) * corner[1]) /
          static_cast<double>(area);
      return colours.At(value);
    });
  };
  fill(p, v);
  if (corners == 4) {
    const Point2 q[3] = {p[0], p[2], p[3]};
    const double w[3] = {v[0], v[2], v[3]};
    fill(q, w);
  }
}

void RegionRaster::FillElement(const Point2* p, int corners, std::uint32_t colour,
                               std::uint32_t region) {
  FillTriangle(p, colour, region);
  if (corners == 4) {
    const Point2 second[3] = {p[0], p[2], p[3]};
    FillTriangle(second, colour, region);
  }
}

void RegionRaster::ColourByRegion(const std::vector<std::uint32_t>& colours) {
  for (int y = 0; y < height_; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(y) * stride_);
    const std::uint32_t* ids = ids_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      if (ids[x] != 0) row[x] = colours[ids[x]];
    }
  }
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> RegionRaster::TouchingRegions() const {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  auto note = [&](std::uint32_t a, std::uint32_t b) {
    if (a == b || a == 0 || b == 0) return;
    const std::pair<std::uint32_t, std::uint32_t> pair = a < b ? std::pair(a, b) : std::pair(b, a);
    if (!pairs.empty() && pairs.back() == pair) return;  // the usual repeat
    pairs.push_back(pair);
  };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      note(RegionAt(x, y), RegionAt(x + 1, y));
      note(RegionAt(x, y), RegionAt(x, y + 1));
    }
    // Keep the list to distinct pairs as it goes, so that it stays small.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  }
  return pairs;
}

}  // namespace sheet
