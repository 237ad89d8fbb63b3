// The language of the output templates, read while compiling.
//
//   "%8d 0 % 1.7E % 1.7E % 1.7E\n"
//
// A conversion is '%', an optional blank flag, an optional width, and then
//   d          a signed integer, right-aligned in at least `width` columns
//   .PE        a real in exponent form with P decimals
//   .Plf, .Pf  a real in fixed form with P decimals
//   s          text, copied (no flag, width or precision)
// with the meaning of the standard formatted-output conversions: the blank
// flag puts a blank before a value that is not negative, and counts toward
// the width. Every other character is literal; "\n" is a line end, written
// CR LF. Anything else after '%' is outside the language, and ParseTemplate
// says which kind of fault it is (TemplateError), so that WriteRecord can
// refuse the template with a message that names it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "common/format_number.h"

namespace sheet {

// A string literal as a template argument: WriteRecord<"%5d\n">.
template <std::size_t N>
struct OutputTemplate {
  char text[N]{};
  consteval OutputTemplate(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
};

enum class TemplateError : std::uint8_t {
  none,
  unfinished,          // "50%": the template ends inside a conversion
  unknown_flag,        // "%05d", "%-5d", "%+E", "%#E": a flag other than the blank
  unknown_conversion,  // "%x", "%e", "%%"
  missing_precision,   // "%E", "%1.E", "%5lf": a real's decimals are always stated
  not_for_conversion,  // "%5.2d", "%5s", "% s", "%ld", "%lE": what that conversion does not take
  out_of_range,        // a width above kMaxNumberWidth or a precision above kMaxPrecision
};

enum class TemplatePart : std::uint8_t { literal, integer, exponent, fixed, text };

struct TemplateItem {
  TemplatePart part = TemplatePart::literal;
  bool blank = false;
  std::uint16_t begin = 0;   // literal: where its text starts in `literals`
  std::uint16_t length = 0;  // literal: its length
  std::uint16_t value = 0;   // conversion: which value it takes
  std::int16_t width = 0;
  std::int16_t precision = 0;
};

// What a template of N - 1 characters reads as: literal runs and conversions
// in order, or the first fault.
template <std::size_t N>
struct ParsedTemplate {
  TemplateError error = TemplateError::none;
  char literals[2 * N]{};  // the literal text, each line end expanded to CR LF
  TemplateItem items[N]{};
  std::size_t item_count = 0;
  std::size_t value_count = 0;
  std::size_t room = 0;  // the most a record can take, text values aside
};

namespace template_detail {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number that the digits at `i` write; it stops growing past `limit`.
constexpr int ReadNumber(std::string_view text, std::size_t& i, int limit) {
  int number = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (number <= limit) number = number * 10 + (text[i] - '0');
  }
  return number;
}

// One conversion starting after its '%' at `i`; `i` ends past it.
constexpr TemplateError ParseConversion(std::string_view text, std::size_t& i, TemplateItem& item) {
  const auto at_end = [&] { return i == text.size(); };
  if (!at_end() && text[i] == ' ') {
    item.blank = true;
    ++i;
  }
  if (!at_end() &&
      (text[i] == '0' || text[i] == '-' || text[i] == '+' || text[i] == '#' || text[i] == ' ')) {
    return TemplateError::unknown_flag;
  }
  const bool has_width = !at_end() && IsDigit(text[i]);
  const int width = ReadNumber(text, i, static_cast<int>(kMaxNumberWidth));
  const bool has_point = !at_end() && text[i] == '.';
  bool has_precision = false;
  int precision = 0;
  if (has_point) {
    ++i;
    has_precision = !at_end() && IsDigit(text[i]);
    precision = ReadNumber(text, i, kMaxPrecision);
  }
  const bool long_size = !at_end() && text[i] == 'l';
  if (long_size) ++i;
  if (at_end()) return TemplateError::unfinished;
  switch (text[i++]) {
    case 'd':
      if (has_point || long_size) return TemplateError::not_for_conversion;
      item.part = TemplatePart::integer;
      break;
    case 'E':
      if (long_size) return TemplateError::not_for_conversion;
      item.part = TemplatePart::exponent;
      break;
    case 'f':
      item.part = TemplatePart::fixed;
      break;
    case 's':
      if (item.blank || has_width || has_point || long_size)
        return TemplateError::not_for_conversion;
      item.part = TemplatePart::text;
      break;
    default:
      return TemplateError::unknown_conversion;
  }
  const bool real = item.part == TemplatePart::exponent || item.part == TemplatePart::fixed;
  if (real && !has_precision) return TemplateError::missing_precision;
  if (width > static_cast<int>(kMaxNumberWidth) || precision > kMaxPrecision)
    return TemplateError::out_of_range;
  item.width = static_cast<std::int16_t>(width);
  item.precision = static_cast<std::int16_t>(precision);
  return TemplateError::none;
}

}  // namespace template_detail

template <std::size_t N>
constexpr ParsedTemplate<N> ParseTemplate(const char (&literal)[N]) {
  const std::string_view text(literal, N - 1);
  ParsedTemplate<N> parsed;
  std::size_t literal_end = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    TemplateItem item;
    if (text[i] != '%') {
      item.begin = static_cast<std::uint16_t>(literal_end);
      for (; i < text.size() && text[i] != '%'; ++i) {
        if (text[i] == '\n') parsed.literals[literal_end++] = '\r';
        parsed.literals[literal_end++] = text[i];
      }
      item.length = static_cast<std::uint16_t>(literal_end - item.begin);
      parsed.room += item.length;
    } else {
      ++i;
      parsed.error = template_detail::ParseConversion(text, i, item);
      if (parsed.error != TemplateError::none) return parsed;
      item.value = static_cast<std::uint16_t>(parsed.value_count++);
      // The blank flag's column is within the number's room.
      parsed.room += static_cast<std::size_t>(item.width) + kMaxNumberWidth;
    }
    parsed.items[parsed.item_count++] = item;
  }
  return parsed;
}

// The kind of value each conversion writes, and the kind of a value's type.
// An integer is any integral type but bool that the 64-bit signed integer
// holds in full; a real any floating-point type; text anything that is a
// string_view.
enum class ValueKind : std::uint8_t { integer, real, text, none };

template <typename Value>
constexpr ValueKind KindOf() {
  using V = std::remove_cvref_t<Value>;
  if constexpr (std::is_same_v<V, bool>) {
    return ValueKind::none;
  } else if constexpr (std::is_integral_v<V>) {
    return std::is_signed_v<V> || sizeof(V) < sizeof(std::int64_t) ? ValueKind::integer
                                                                   : ValueKind::none;
  } else if constexpr (std::is_floating_point_v<V>) {
    return ValueKind::real;
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return ValueKind::text;
  } else {
    return ValueKind::none;
  }
}

constexpr ValueKind KindOf(TemplatePart part) {
  switch (part) {
    case TemplatePart::integer:
      return ValueKind::integer;
    case TemplatePart::exponent:
    case TemplatePart::fixed:
      return ValueKind::real;
    case TemplatePart::text:
      return ValueKind::text;
    default:
      return ValueKind::none;
  }
}

template <typename... Values, std::size_t N>
constexpr bool ValueCountFits(const ParsedTemplate<N>& parsed) {
  return parsed.value_count == sizeof...(Values);
}

// Whether each value is of the kind its conversion writes ("%d" takes no real).
template <typename... Values, std::size_t N>
constexpr bool ValueKindsFit(const ParsedTemplate<N>& parsed) {
  const ValueKind kinds[] = {KindOf<Values>()..., ValueKind::none};
  for (std::size_t k = 0; k < parsed.item_count; ++k) {
    const TemplateItem& item = parsed.items[k];
    if (item.part == TemplatePart::literal) continue;
    if (item.value >= sizeof...(Values) || kinds[item.value] != KindOf(item.part)) return false;
  }
  return true;
}

}  // namespace sheet
