/*
 * Computes the picture's colours: viridis from a degree-6 polynomial in t, and region colours from
 * one base colour per kind, shaded towards white or black. Every channel is rounded to a byte.
 */
#include "view/colour_maps.h"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

std::uint8_t Channel(double value) {
  // Clamped before scaling, so fit values a little outside 0..1 give 0 or 255.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// Mixes c towards white (amount > 0) or black (amount < 0).
Rgb Shade(Rgb c, double amount) {
  const double target = amount > 0 ? 255.0 : 0.0;
  const double a = std::abs(amount);
  auto mix = [&](std::uint8_t v) {
    // A linear mix. For example, amount 0.30 on 140 gives 140 + 115 * 0.3 = 174.5, which rounds to
    // 175.
    return static_cast<std::uint8_t>(std::lround(v + (target - v) * a));
  };
  return {mix(c.r), mix(c.g), mix(c.b)};
}

// Shade 0 of each kind (colour_maps.h lists them).
Rgb BaseColour(DrawnKind kind) {
  switch (kind) {
    case DrawnKind::ordinary:
    case DrawnKind::iron:
      return {0x8C, 0x90, 0x96};
    case DrawnKind::air:
      return {0xC6, 0xDF, 0xF0};
    case DrawnKind::coil:
      return {0xB8, 0x73, 0x33};
    case DrawnKind::magnet:
      return {0xC8, 0x41, 0x3C};
    case DrawnKind::hysteresis:
      return {0x5C, 0x7D, 0xB8};
    case DrawnKind::no_row:
      break;
  }
  // no_row, and any value not named in the switch, gets sand.
  return {0xE3, 0xDC, 0xC8};
}

}  // namespace

Rgb Viridis(double t) {
  // Written as !(t > 0) so that NaN is caught along with negatives.
  if (!(t > 0.0)) t = 0.0;
  if (t > 1.0) t = 1.0;
  // A polynomial fit of matplotlib's viridis (within about 1% of it).
  static constexpr double c[7][3] = {{0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
                                     {0.1050930431085774, 1.404613529898575, 1.384590162594685},
                                     {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
                                     {-4.634230498983486, -5.799100973351585, -19.33244095627987},
                                     {6.228269936347081, 14.17993336680509, 56.69055260068105},
                                     {4.776384997670288, -13.74514537774601, -65.35303263337234},
                                     {-5.435455855934631, 4.645852612178535, 26.3124352495832}};
  double rgb[3];
  for (int k = 0; k < 3; ++k) {
    double v = c[6][k];
    // Horner's rule, starting from the top coefficient: c0 + t(c1 + t(... + t c6)).
    for (int p = 5; p >= 0; --p) v = v * t + c[p][k];
    rgb[k] = v;
  }
  return {Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2])};
}

Rgb KindColour(DrawnKind kind, int shade) {
  static constexpr double kAmounts[] = {0.0, 0.30, -0.25, 0.55, -0.45};
  const int count = static_cast<int>(std::size(kAmounts));
  // The shade wraps, negative shades too. With five amounts, shade 6 gives 0.30 and shade -1 gives
  // -0.45.
  return Shade(BaseColour(kind), kAmounts[((shade % count) + count) % count]);
}

}  // namespace sheet
