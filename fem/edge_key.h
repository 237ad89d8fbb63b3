// An edge between two nodes as one 64-bit key, whichever way it is taken:
// the lower node number in the high half, the higher in the low half.
#pragma once

#include <cstdint>

namespace sheet {

inline std::uint64_t UndirectedEdgeKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? std::uint64_t{a} << 32 | b : std::uint64_t{b} << 32 | a;
}

}  // namespace sheet
