/*
 * Parses an optionally signed decimal token one character at a time. It reports whether more input
 * is needed, nothing matched, the value fell outside 32 bits, or it converted.
 */
#include "common/int_field.h"

#include <limits>

namespace sheet {

IntParse ParseIntFieldGeneral(const char* first, const char* last, RangeEnd range_end) {
  const bool may_continue = range_end == RangeEnd::may_continue;
  const char* p = first;
  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const digits = p;
  // Stops growing once beyond every 32-bit value, however many digits follow.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; p < last && IsDigit(*p); ++p) {
    // Growth stops once the value passes 2^31, so the largest product is 2^31 * 10 + 9, which fits
    // in 64 bits.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (*p - '0');
  }
  // Digits that reach the range's end may continue past it, so even a lone sign waits for more
  // input.
  if (p == last && may_continue) return {first, ParseStatus::needs_more, 0};
  if (p == digits) return {first, ParseStatus::no_match, 0};
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<std::int32_t>::min() ||
      signed_value > std::numeric_limits<std::int32_t>::max()) {
    // Out of range still reports where the digits ended.
    return {p, ParseStatus::out_of_range, 0};
  }
  return {p, ParseStatus::converted, static_cast<std::int32_t>(signed_value)};
}

}  // namespace sheet
