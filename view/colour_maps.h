// The colours of the picture: viridis, a perceptually uniform map from dark
// blue-violet (low) to yellow (high), for the flux density; and one colour
// per region kind for the model, in shades so that neighbouring regions of
// one kind can be told apart.
#pragma once

#include <cstdint>

#include "view/region_kinds.h"

namespace sheet {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// t from 0 to 1 (clamped; NaN gives 0).
Rgb Viridis(double t);

// The colour of a region drawn as `kind`. Shade 0 is the base colour; 1, 2,
// 3, ... alternate lighter and darker. The base colours:
//   iron, and ordinary (Prop.csv does not tell)  #8C9096  iron grey
//   air   #C6DFF0  pale blue    COIL  #B87333  copper
//   PMAG  #C8413C  magnet red   HYST  #5C7DB8  steel blue
//   no row  #E3DCC8  sand (neutral)
Rgb KindColour(DrawnKind kind, int shade);

inline constexpr Rgb kBackground{255, 255, 255};
inline constexpr Rgb kNoResultColour{200, 200, 200};  // an element without a result
inline constexpr Rgb kTextColour{20, 20, 20};

// 0xFFRRGGBB, the opaque pixel of a 32-bit ARGB image.
inline std::uint32_t Pixel(Rgb c) {
  return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

}  // namespace sheet
