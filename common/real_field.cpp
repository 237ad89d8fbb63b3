#include "common/real_field.h"

#include <charconv>
#include <system_error>

namespace sheet {
namespace {

// Where a real-number token ends, or false when the range [begin, end) ended
// before the token did (or before the characters that tell) and the input
// may go on.
struct RealMatch {
  const char* end = nullptr;  // one past the token
  bool is_number = false;     // at least one mantissa digit
  const char* mantissa_end = nullptr;
};

bool MatchReal(const char* begin, const char* end, bool range_is_whole, RealMatch& match) {
  const char* p = begin;
  auto more = [&](const char* q) { return q < end; };
  auto cut_short = [&](const char* q) { return q == end && !range_is_whole; };
  if (more(p) && (*p == '+' || *p == '-')) ++p;
  if (cut_short(p)) return false;
  std::size_t digits = 0;
  while (more(p) && IsDigit(*p)) ++p, ++digits;
  if (cut_short(p)) return false;
  if (more(p) && *p == '.') {
    ++p;
    while (more(p) && IsDigit(*p)) ++p, ++digits;
    if (cut_short(p)) return false;
  }
  match.is_number = digits > 0;
  match.mantissa_end = p;
  match.end = p;
  if (!match.is_number) return true;
  if (more(p) && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (cut_short(q)) return false;
    if (more(q) && (*q == '+' || *q == '-')) ++q;
    if (cut_short(q)) return false;
    if (more(q) && IsDigit(*q)) {
      while (more(q) && IsDigit(*q)) ++q;
      if (cut_short(q)) return false;
      match.end = q;
    }
  }
  return true;
}

// from_chars reports both overflow and underflow as out of range; the
// decimal order of the token tells them apart (an overflow has a positive
// order, an underflow a very negative one).
bool IsUnderflow(const char* begin, const RealMatch& match) {
  const char* p = begin;
  if (*p == '+' || *p == '-') ++p;
  long long order = 0;
  bool seen_nonzero = false;
  for (; p < match.mantissa_end && *p != '.'; ++p) {
    if (*p != '0') seen_nonzero = true;
    if (seen_nonzero) ++order;
  }
  if (!seen_nonzero && p < match.mantissa_end && *p == '.') {
    for (++p; p < match.mantissa_end && *p == '0'; ++p) --order;
  }
  long long exponent = 0;
  if (match.end != match.mantissa_end) {
    const char* q = match.mantissa_end + 1;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    for (; q < match.end; ++q) {
      if (exponent < 1000000) exponent = exponent * 10 + (*q - '0');
    }
    if (negative) exponent = -exponent;
  }
  return order + exponent < 0;
}

}  // namespace

RealParse ParseRealFieldGeneral(const char* first, const char* last, RangeEnd range_end) {
  RealMatch match;
  if (!MatchReal(first, last, range_end == RangeEnd::ends_input, match)) {
    return {first, ParseStatus::needs_more, 0.0};
  }
  if (!match.is_number) return {first, ParseStatus::no_match, 0.0};
  const char* text = *first == '+' ? first + 1 : first;
  double converted = 0.0;
  const auto [stop, error] = std::from_chars(text, match.end, converted);
  (void)stop;
  if (error == std::errc::result_out_of_range) {
    if (!IsUnderflow(first, match)) return {match.end, ParseStatus::out_of_range, 0.0};
    converted = *first == '-' ? -0.0 : 0.0;
  }
  return {match.end, ParseStatus::converted, converted};
}

}  // namespace sheet
