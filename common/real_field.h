// ParseRealField: the real field "%lf" over a byte range that begins where
// the token does: the longest prefix of
//   [sign] digits [. digits] [(e|E) [sign] digits]
// with at least one mantissa digit, converted with correct rounding. An
// underflow gives 0.0, -0.0 or a subnormal; an overflow is out of range.
// The decimal separator is the point; no hexadecimal form, no words for
// infinity or not-a-number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/digit_run.h"
#include "common/parse_status.h"
#include "common/powers_of_ten.h"

namespace sheet {

using RealParse = ParseResult<double>;

// Characters the short-decimal path needs in the range: it looks only at
// the first kRealFastRange - 16 of them for the mantissa, and reads eight at
// a time.
inline constexpr std::ptrdiff_t kRealFastRange = 64;

// Any range, tokens of any length: the token is matched, then converted by
// std::from_chars.
[[gnu::noinline]] RealParse ParseRealFieldGeneral(const char* first, const char* last,
                                                  RangeEnd range_end);

namespace real_detail {
// Exact powers of ten for the conversion of short decimals.
inline constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace real_detail

// The fast path of ParseRealField, which the reader's adapter also takes
// directly: a short decimal (at most 19 digits, a power of ten within 22) in
// a range with room to spare, converted by one exact multiplication or
// division. True, with `parsed` set, when the token is of that kind; every
// other token (long ones, many digits, large exponents, the end of the
// range) is left to the general path.
inline bool ParseShortRealField(const char* first, const char* last, RealParse& parsed) {
  if (last - first >= kRealFastRange) {
    // [sign] digits [. digits] [(e|E) [sign] digits] within `limit`, so that
    // every character looked at lies inside the range.
    const char* const limit = first + kRealFastRange - 16;
    const char* q = first;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    // The digits before and after the point, eight at a time; at most 19 in
    // all, so that the mantissa cannot overflow.
    std::uint64_t mantissa = 0;
    int digit_count = 0;
    int scale = 0;  // the decimal exponent that the point gives
    for (DigitRun run; q < limit && (run = ReadDigitRun8(q)).length > 0;) {
      mantissa = mantissa * kPowersOfTen[run.length] + run.value;
      digit_count += run.length;
      q += run.length;
      if (run.length < 8 || digit_count > 19) break;
    }
    if (q < limit && *q == '.') {
      for (++q; q < limit && digit_count <= 19;) {
        const DigitRun run = ReadDigitRun8(q);
        if (run.length == 0) break;
        mantissa = mantissa * kPowersOfTen[run.length] + run.value;
        digit_count += run.length;
        scale -= run.length;
        q += run.length;
        if (run.length < 8) break;
      }
    }
    const bool any_digit = digit_count > 0;
    // Digits beyond these nineteen, or a long run, go the general way.
    if (any_digit && q < limit && digit_count <= 19 && !IsDigit(*q) &&
        mantissa <= (std::uint64_t{1} << 53)) {
      int exponent = 0;
      bool short_exponent = true;
      if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        const bool exponent_negative = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
          const char* const exponent_digits = e;
          while (IsDigit(*e) && e - exponent_digits < 4) exponent = exponent * 10 + (*e++ - '0');
          short_exponent = !IsDigit(*e);
          if (exponent_negative) exponent = -exponent;
          q = e;
        }
      }
      const int power = scale + exponent;
      // A mantissa below 2^53 and an exact power of ten: one correctly
      // rounded multiplication or division gives the correctly rounded value.
      if (short_exponent && power >= -22 && power <= 22) {
        double converted = static_cast<double>(mantissa);
        converted = power < 0 ? converted / real_detail::kExactPowers[-power]
                              : converted * real_detail::kExactPowers[power];
        parsed = {q, ParseStatus::converted, negative ? -converted : converted};
        return true;
      }
    }
  }
  return false;
}

inline RealParse ParseRealField(const char* first, const char* last,
                                RangeEnd range_end = RangeEnd::may_continue) {
  RealParse parsed;
  if (ParseShortRealField(first, last, parsed)) return parsed;
  return ParseRealFieldGeneral(first, last, range_end);
}

}  // namespace sheet
