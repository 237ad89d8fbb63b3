// ParseIntField: the integer field "%d" over a byte range that begins where
// the token does: an optional + or -, then one or more decimal digits, whose
// value must lie within the signed 32-bit range. Leading zeros count for
// nothing: "000000000000012" is 12.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/digit_run.h"
#include "common/parse_status.h"
#include "common/powers_of_ten.h"

namespace sheet {

using IntParse = ParseResult<std::int32_t>;

// Characters the eight-at-a-time path needs in the range: a sign and two
// runs of eight digits.
inline constexpr std::ptrdiff_t kIntFastRange = 17;

// Any range, tokens of any length, one character at a time.
[[gnu::noinline]] IntParse ParseIntFieldGeneral(const char* first, const char* last,
                                                RangeEnd range_end);

// The fast path of ParseIntField, which the reader's adapter also takes
// directly: a token of one to ten digits (after an optional sign) whose value
// fits, in a range with room to spare, read eight digits at a time. True,
// with `parsed` set, when the token is of that kind; every other token is
// left to the general path.
inline bool ParseShortIntField(const char* first, const char* last, IntParse& parsed) {
  if (last - first < kIntFastRange) return false;
  const char* q = first;
  const bool negative = *q == '-';
  if (*q == '+' || *q == '-') ++q;
  const DigitRun head = ReadDigitRun8(q);
  std::uint64_t magnitude = head.value;
  int length = head.length;
  if (length == 8) {
    const DigitRun tail = ReadDigitRun8(q + 8);
    magnitude = magnitude * kPowersOfTen[tail.length] + tail.value;
    length += tail.length;
  }
  // Ten digits or fewer: the character after them, inside the range, is no
  // digit, so the token is whole.
  if (length == 0 || length > 10) return false;
  const std::int64_t signed_value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (signed_value < INT32_MIN || signed_value > INT32_MAX) return false;
  parsed = {q + length, ParseStatus::converted, static_cast<std::int32_t>(signed_value)};
  return true;
}

inline IntParse ParseIntField(const char* first, const char* last,
                              RangeEnd range_end = RangeEnd::may_continue) {
  IntParse parsed;
  if (ParseShortIntField(first, last, parsed)) [[likely]] {
    return parsed;
  }
  return ParseIntFieldGeneral(first, last, range_end);
}

}  // namespace sheet
