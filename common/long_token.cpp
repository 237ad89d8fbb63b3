#include "common/long_token.h"

#include <algorithm>
#include <charconv>

#include "common/digit_run.h"

namespace sheet {
namespace {

const char* SkipZeros(const char* p, const char* last) {
  while (last - p >= 8 && AllZeros8(p)) p += 8;
  while (p < last && *p == '0') ++p;
  return p;
}

// Past the digits at p; notes whether any of them is not '0'.
const char* SkipDigits(const char* p, const char* last, bool& nonzero) {
  while (last - p >= 8) {
    const int length = DigitRunLength8(p);
    if (length < 8) {
      for (const char* const stop = p + length; p < stop; ++p) nonzero |= *p != '0';
      return p;
    }
    nonzero |= !AllZeros8(p);
    p += 8;
  }
  for (; p < last && IsDigit(*p); ++p) nonzero |= *p != '0';
  return p;
}

const char* SkipDigits(const char* p, const char* last) {
  bool nonzero = false;
  return SkipDigits(p, last, nonzero);
}

// The token reached the end of the piece: it ends there only at the end of
// the input.
TokenPiece AtEnd(const char* last, RangeEnd range_end) {
  return {last, range_end == RangeEnd::ends_input};
}

}  // namespace

TokenPiece LongIntToken::Feed(const char* first, const char* last, RangeEnd range_end) {
  const char* p = first;
  if (part_ == Part::sign) {
    if (p == last) return AtEnd(p, range_end);
    if (*p == '+' || *p == '-') negative_ = *p++ == '-';
    part_ = Part::leading_zeros;
  }
  if (part_ == Part::leading_zeros) {
    const char* const zeros = p;
    p = SkipZeros(p, last);
    any_digit_ |= p != zeros;
    if (p == last) return AtEnd(p, range_end);
    if (!IsDigit(*p)) return {p, true};
    any_digit_ = true;
    part_ = Part::digits;
  }
  for (; p < last && IsDigit(*p) && kept_ < kKeptDigits; ++p) digits_[kept_++] = *p;
  p = SkipDigits(p, last);
  if (p == last) return AtEnd(p, range_end);
  return {p, true};
}

std::string_view LongIntToken::Finish() {
  if (!any_digit_) return {};
  char* out = text_;
  if (negative_) *out++ = '-';
  if (kept_ == 0) *out++ = '0';
  out = std::copy(digits_, digits_ + kept_, out);
  return {text_, static_cast<std::size_t>(out - text_)};
}

const char* LongRealToken::TakeDigits(const char* p, const char* last, bool fraction) {
  if (kept_ == 0) {
    // Leading zeros: before the point they count for nothing, after it
    // each moves the point.
    const char* const zeros = p;
    p = SkipZeros(p, last);
    any_digit_ |= p != zeros;
    if (fraction) scale_ -= p - zeros;
  }
  for (; p < last && kept_ < kKeptDigits && IsDigit(*p); ++p) {
    digits_[kept_++] = *p;
    any_digit_ = true;
    if (fraction) --scale_;
  }
  if (kept_ == kKeptDigits) {
    const char* const dropped = p;
    p = SkipDigits(p, last, dropped_nonzero_);
    if (!fraction) scale_ += p - dropped;
  }
  return p;
}

TokenPiece LongRealToken::Feed(const char* first, const char* last, RangeEnd range_end) {
  const char* p = first;
  if (part_ == Part::sign) {
    if (p == last) return AtEnd(p, range_end);
    if (*p == '+' || *p == '-') negative_ = *p++ == '-';
    part_ = Part::integer;
  }
  if (part_ == Part::integer) {
    p = TakeDigits(p, last, false);
    if (p == last) return AtEnd(p, range_end);
    if (*p == '.') {
      ++p;
      part_ = Part::fraction;
    } else {
      part_ = Part::exponent_mark;
    }
  }
  if (part_ == Part::fraction) {
    p = TakeDigits(p, last, true);
    if (p == last) return AtEnd(p, range_end);
    part_ = Part::exponent_mark;
  }
  if (part_ == Part::exponent_mark) {
    // An e or E begins an exponent only after a mantissa digit and before
    // digits (after an optional sign); otherwise the token ends before it.
    if (p == last) return AtEnd(p, range_end);
    if (!any_digit_ || (*p != 'e' && *p != 'E')) return {p, true};
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    // Not yet known: the mark waits for the next piece.
    if (q == last) return {p, range_end == RangeEnd::ends_input};
    if (!IsDigit(*q)) return {p, true};
    exponent_negative_ = p[1] == '-';
    p = q;
    part_ = Part::exponent_digits;
  }
  // Leading zeros, then digits until the limit, then the rest unread.
  if (exponent_ == 0) p = SkipZeros(p, last);
  for (; p < last && IsDigit(*p) && exponent_ < kExponentLimit; ++p) {
    exponent_ = exponent_ * 10 + (*p - '0');
  }
  p = SkipDigits(p, last);
  if (p == last) return AtEnd(p, range_end);
  return {p, true};
}

std::string_view LongRealToken::Finish() {
  if (!any_digit_) return {};
  char* out = text_;
  if (negative_) *out++ = '-';
  if (kept_ == 0) {
    *out++ = '0';
    return {text_, static_cast<std::size_t>(out - text_)};
  }
  out = std::copy(digits_, digits_ + kept_, out);
  std::int64_t power = scale_ + (exponent_negative_ ? -exponent_ : exponent_);
  if (dropped_nonzero_) {
    *out++ = '1';
    --power;
  }
  power = std::clamp(power, -kPowerLimit, kPowerLimit);
  *out++ = 'e';
  out = std::to_chars(out, text_ + sizeof text_, power).ptr;
  return {text_, static_cast<std::size_t>(out - text_)};
}

}  // namespace sheet
