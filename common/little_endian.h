// Decoding and encoding the little-endian integers and IEEE 754 doubles of
// the solver's binary files (and decoding those of binary Gmsh meshes). The programs are built for
// little-endian hosts only (the field scanner reads eight characters as one word too), so a decode
// is a copy.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sheet {

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559,
              "the result files hold IEEE 754 binary64 reals");
static_assert(std::endian::native == std::endian::little,
              "the result files are little-endian, read by copying");

inline std::uint32_t DecodeUint32(const unsigned char* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline std::uint64_t DecodeUint64(const unsigned char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline std::int32_t DecodeInt32(const unsigned char* bytes) {
  return static_cast<std::int32_t>(DecodeUint32(bytes));  // two's complement
}

inline double DecodeDouble(const unsigned char* bytes) {
  std::uint64_t bits;
  std::memcpy(&bits, bytes, sizeof bits);
  return std::bit_cast<double>(bits);
}

inline void EncodeInt32(unsigned char* bytes, std::int32_t value) {
  std::memcpy(bytes, &value, sizeof value);
}

inline void EncodeDouble(unsigned char* bytes, double value) {
  std::memcpy(bytes, &value, sizeof value);
}

}  // namespace sheet
