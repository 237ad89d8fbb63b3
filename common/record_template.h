// WriteRecord<"template">(out, values...): writes one record through an
// output template (common/output_template.h), so that each record in the code
// reads exactly as its layout is documented:
//
//   WriteRecord<"%8d 0 % 1.7E % 1.7E % 1.7E\n">(out, i, x, y, 0.0);
//
// The template is read while compiling: a template outside the language, a
// value count that differs from the template's, or a value of the wrong kind
// (a real for "%d") does not compile. At run time each record reserves its
// room once and writes its parts straight into the output buffer.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>

#include "common/format_number.h"
#include "common/output_file.h"
#include "common/output_template.h"

namespace sheet {

// Text goes out as text-mode output does: each line end becomes CR LF.
void WriteTextValue(OutputFile& out, std::string_view text);

namespace record_detail {

// Widths above the length written pad on the left, as the C conversions do.
inline char* PadLeft(char* start, char* end, int width) {
  const std::ptrdiff_t length = end - start;
  if (length >= width) return end;
  const std::size_t pad = static_cast<std::size_t>(width - length);
  std::memmove(start + pad, start, static_cast<std::size_t>(length));
  std::memset(start, ' ', pad);
  return end + pad;
}

template <auto parsed, std::size_t K, typename Tuple>
inline char* WriteItem(OutputFile& out, char* at, const Tuple& values) {
  constexpr TemplateItem item = parsed.items[K];
  if constexpr (item.part == TemplatePart::literal) {
    std::memcpy(at, parsed.literals + item.begin, item.length);
    return at + item.length;
  } else if constexpr (item.part == TemplatePart::integer) {
    const auto value = static_cast<std::int64_t>(std::get<item.value>(values));
    if constexpr (item.blank) {
      if (value >= 0) {
        *at++ = ' ';
        return FormatInteger(at, value, item.width - 1);
      }
    }
    return FormatInteger(at, value, item.width);
  } else if constexpr (item.part == TemplatePart::exponent) {
    char* end = FormatExponent(at, static_cast<double>(std::get<item.value>(values)),
                               item.precision, item.blank);
    return item.width > 1 ? PadLeft(at, end, item.width) : end;
  } else if constexpr (item.part == TemplatePart::fixed) {
    const auto value = static_cast<double>(std::get<item.value>(values));
    char* start = at;
    if constexpr (item.blank) {
      if (!std::signbit(value)) *at++ = ' ';
    }
    char* end = FormatFixed(at, value, item.precision);
    return item.width > 1 ? PadLeft(start, end, item.width) : end;
  } else {
    out.Commit(at);
    WriteTextValue(out, std::string_view(std::get<item.value>(values)));
    return out.Reserve(parsed.room);
  }
}

template <auto parsed, typename Tuple, std::size_t... K>
inline void WriteItems(OutputFile& out, const Tuple& values, std::index_sequence<K...>) {
  char* at = out.Reserve(parsed.room);
  ((at = WriteItem<parsed, K>(out, at, values)), ...);
  out.Commit(at);
}

}  // namespace record_detail

template <OutputTemplate output_template, typename... Values>
inline void WriteRecord(OutputFile& out, const Values&... values) {
  static constexpr auto parsed = ParseTemplate(output_template.text);
  constexpr TemplateError error = parsed.error;
  static_assert(error != TemplateError::unfinished, "the output template ends inside a conversion");
  static_assert(error != TemplateError::unknown_flag,
                "the output template has a flag other than the blank");
  static_assert(error != TemplateError::unknown_conversion,
                "the output template has a conversion other than d, E, f, lf and s");
  static_assert(error != TemplateError::missing_precision,
                "the output template has a real conversion without its precision");
  static_assert(error != TemplateError::not_for_conversion,
                "the output template gives a conversion a flag, width, precision or size it "
                "does not take");
  static_assert(error != TemplateError::out_of_range,
                "the output template has a width or precision beyond the room of a conversion");
  constexpr bool count_fits = ValueCountFits<Values...>(parsed);
  static_assert(error != TemplateError::none || count_fits,
                "the output template takes another number of values");
  constexpr bool kinds_fit = ValueKindsFit<Values...>(parsed);
  static_assert(error != TemplateError::none || !count_fits || kinds_fit,
                "a value is not of the kind its conversion writes");
  if constexpr (error == TemplateError::none && count_fits && kinds_fit) {
    record_detail::WriteItems<parsed>(out, std::forward_as_tuple(values...),
                                      std::make_index_sequence<parsed.item_count>{});
  }
}

}  // namespace sheet
