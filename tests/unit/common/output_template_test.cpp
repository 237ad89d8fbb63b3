// The output template language, decided while compiling: what ParseTemplate
// makes of a template, each kind of template it refuses, and the checks of a
// record's values against its conversions. WriteRecord refuses to compile
// whatever these say is wrong (tests/compile holds it to that).
#include <cstdint>
#include <string>
#include <string_view>

#include "common/output_template.h"

namespace sheet {
namespace {

constexpr bool LiteralIs(const auto& parsed, std::size_t k, std::string_view text) {
  const TemplateItem& item = parsed.items[k];
  return item.part == TemplatePart::literal &&
         std::string_view(parsed.literals + item.begin, item.length) == text;
}

constexpr bool ConversionIs(const auto& parsed, std::size_t k, TemplatePart part, bool blank,
                            int width, int precision, std::size_t value) {
  const TemplateItem& item = parsed.items[k];
  return item.part == part && item.blank == blank && item.width == width &&
         item.precision == precision && item.value == value;
}

// A node record: conversions and literal runs in order, line ends as CR LF.
constexpr auto kNodeRecord = ParseTemplate("%8d 0 % 1.7E\n%1.1lf%s");
static_assert(kNodeRecord.error == TemplateError::none);
static_assert(kNodeRecord.item_count == 6 && kNodeRecord.value_count == 4);
static_assert(ConversionIs(kNodeRecord, 0, TemplatePart::integer, false, 8, 0, 0));
static_assert(LiteralIs(kNodeRecord, 1, " 0 "));
static_assert(ConversionIs(kNodeRecord, 2, TemplatePart::exponent, true, 1, 7, 1));
static_assert(LiteralIs(kNodeRecord, 3, "\r\n"));
static_assert(ConversionIs(kNodeRecord, 4, TemplatePart::fixed, false, 1, 1, 2));
static_assert(ConversionIs(kNodeRecord, 5, TemplatePart::text, false, 0, 0, 3));

constexpr auto kOther = ParseTemplate("% d% 5d%.3E%6.2f\r\n\n");
static_assert(kOther.error == TemplateError::none && kOther.value_count == 4);
static_assert(ConversionIs(kOther, 0, TemplatePart::integer, true, 0, 0, 0));
static_assert(ConversionIs(kOther, 1, TemplatePart::integer, true, 5, 0, 1));
static_assert(ConversionIs(kOther, 2, TemplatePart::exponent, false, 0, 3, 2));
static_assert(ConversionIs(kOther, 3, TemplatePart::fixed, false, 6, 2, 3));
static_assert(LiteralIs(kOther, 4, "\r\r\n\r\n"));  // a CR of the template stays one

static_assert(ParseTemplate("").item_count == 0);
static_assert(ParseTemplate("%400d%1.80E").error == TemplateError::none);  // the largest

// Each kind of fault.
constexpr TemplateError ErrorOf(const auto& literal) { return ParseTemplate(literal).error; }

static_assert(ErrorOf("50%") == TemplateError::unfinished);
static_assert(ErrorOf("%5") == TemplateError::unfinished);
static_assert(ErrorOf("% 1.5") == TemplateError::unfinished);
static_assert(ErrorOf("%1.1l") == TemplateError::unfinished);

static_assert(ErrorOf("%05d") == TemplateError::unknown_flag);  // no zero padding
static_assert(ErrorOf("% 05d") == TemplateError::unknown_flag);
static_assert(ErrorOf("%-5d") == TemplateError::unknown_flag);
static_assert(ErrorOf("%+d") == TemplateError::unknown_flag);
static_assert(ErrorOf("%#1.5E") == TemplateError::unknown_flag);
static_assert(ErrorOf("%  d") == TemplateError::unknown_flag);

static_assert(ErrorOf("%x") == TemplateError::unknown_conversion);
static_assert(ErrorOf("%1.5e") == TemplateError::unknown_conversion);
static_assert(ErrorOf("%1.5g") == TemplateError::unknown_conversion);
static_assert(ErrorOf("%i") == TemplateError::unknown_conversion);
static_assert(ErrorOf("100%%") == TemplateError::unknown_conversion);
static_assert(ErrorOf("%5-d") == TemplateError::unknown_conversion);

static_assert(ErrorOf("%E") == TemplateError::missing_precision);
static_assert(ErrorOf("% 1E") == TemplateError::missing_precision);
static_assert(ErrorOf("%1.E") == TemplateError::missing_precision);
static_assert(ErrorOf("%5lf") == TemplateError::missing_precision);
static_assert(ErrorOf("%f") == TemplateError::missing_precision);

static_assert(ErrorOf("%5.2d") == TemplateError::not_for_conversion);
static_assert(ErrorOf("%5.d") == TemplateError::not_for_conversion);  // C: precision 0
static_assert(ErrorOf("%ld") == TemplateError::not_for_conversion);
static_assert(ErrorOf("%1.5lE") == TemplateError::not_for_conversion);
static_assert(ErrorOf("%5s") == TemplateError::not_for_conversion);
static_assert(ErrorOf("% s") == TemplateError::not_for_conversion);
static_assert(ErrorOf("%.3s") == TemplateError::not_for_conversion);
static_assert(ErrorOf("%.s") == TemplateError::not_for_conversion);

static_assert(ErrorOf("%401d") == TemplateError::out_of_range);
static_assert(ErrorOf("%1.81E") == TemplateError::out_of_range);
static_assert(ErrorOf("%99999999999999999999d") == TemplateError::out_of_range);
static_assert(ErrorOf("%1.99999999999999999999lf") == TemplateError::out_of_range);

// The first fault is the one named.
static_assert(ErrorOf("%d %05d %E") == TemplateError::unknown_flag);

// Value counts.
static_assert(ValueCountFits<int, double, std::string>(ParseTemplate("%d % 1.5E %s")));
static_assert(ValueCountFits<>(ParseTemplate("TEXT\n")));
static_assert(!ValueCountFits<int>(ParseTemplate("%d %d")));
static_assert(!ValueCountFits<int, int>(ParseTemplate("%d")));
static_assert(!ValueCountFits<int>(ParseTemplate("TEXT\n")));

// Value kinds: integers for "%d", reals for "E" and "f", text for "%s".
static_assert(
    ValueKindsFit<int, long long, std::uint32_t, short, double, float, std::string, const char*,
                  std::string_view>(ParseTemplate("%d%d%d%d%1.1E%1.1lf%s%s%s")));
static_assert(!ValueKindsFit<double>(ParseTemplate("%d")));
static_assert(!ValueKindsFit<int>(ParseTemplate("% 1.5E")));
static_assert(!ValueKindsFit<long>(ParseTemplate("%1.1lf")));
static_assert(!ValueKindsFit<int>(ParseTemplate("%s")));
static_assert(!ValueKindsFit<const char*>(ParseTemplate("%d")));
static_assert(!ValueKindsFit<bool>(ParseTemplate("%d")));
// The 64-bit signed integer that the conversion writes does not hold them all.
static_assert(!ValueKindsFit<std::uint64_t>(ParseTemplate("%d")));
static_assert(!ValueKindsFit<int, int>(ParseTemplate("%d %1.5E")));  // the second is wrong

}  // namespace
}  // namespace sheet
