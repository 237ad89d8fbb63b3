// Reading a run of decimal digits eight at a time (SWAR: one 64-bit word
// holds eight characters). The caller guarantees that eight bytes can be read
// at `p`; only the digits of the run are used.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace sheet {

struct DigitRun {
  std::uint64_t value = 0;  // the digits as a number
  int length = 0;           // 0 to 8 digits
};

namespace digit_detail {
static_assert(std::endian::native == std::endian::little,
              "the first character must be the low byte");

inline constexpr std::uint64_t kZeros = 0x3030303030303030ULL;  // "00000000"

// The eight characters at p less '0' each: a byte is a digit exactly when
// its value is below 10.
inline std::uint64_t DigitValues8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word ^ kZeros;
}

// How many of the eight bytes, from the first, are digits.
inline int DigitCount8(std::uint64_t values) {
  const std::uint64_t not_digit =
      (((values & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | values) & 0x8080808080808080ULL;
  return not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
}
}  // namespace digit_detail

// How many of the eight characters at p, from the first, are digits.
inline int DigitRunLength8(const char* p) {
  return digit_detail::DigitCount8(digit_detail::DigitValues8(p));
}

// Whether the eight characters at p are all '0'.
inline bool AllZeros8(const char* p) { return digit_detail::DigitValues8(p) == 0; }

inline DigitRun ReadDigitRun8(const char* p) {
  const std::uint64_t values = digit_detail::DigitValues8(p);
  const int length = digit_detail::DigitCount8(values);
  if (length == 0) return {};
  // Move the digits to the top bytes, so that the bytes below read as
  // leading zeros, then combine pairs, quads and halves.
  std::uint64_t x = length == 8 ? values : values << (8 * (8 - length));
  x = (x * 2561) >> 8;
  x = ((x & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  x = ((x & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
  return {x & 0xFFFFFFFFULL, length};
}

}  // namespace sheet
