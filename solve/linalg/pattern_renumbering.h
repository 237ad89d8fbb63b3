// A symmetric pattern renumbered: unknown u becomes position[u], and the
// pattern becomes the lower triangle in the new numbering (the one form
// CHOLMOD factorises where it lies), each column's rows rising. new_place[k]
// is where the value at entry k of the old pattern goes. Entries fit 32 bits
// (the caller's places are 32-bit).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solve/linalg/symmetric_pattern.h"

namespace sheet {

struct RenumberedPattern {
  SymmetricPattern pattern;
  std::vector<std::int32_t> new_place;
};

RenumberedPattern RenumberIntoLower(const SymmetricPattern& pattern,
                                    std::span<const std::int32_t> position);

}  // namespace sheet
