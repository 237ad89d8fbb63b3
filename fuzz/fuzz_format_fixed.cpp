// fuzz_format_fixed: the fixed form of the output templates ("%1.1lf", any
// precision, the blank flag and a width), for any double, against a plain
// model: the C library's 17 correctly rounded digits laid out by decimal
// place, rounded half away from zero at the last decimal written.
// Input layout: fuzz/number_format.h; the setting is the precision (0 to 80).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/format_number.h"
#include "fuzz/number_format.h"

namespace sheet::fuzz {
namespace {

std::string Model(double value, int precision, bool blank) {
  if (!std::isfinite(value)) return CFormatted(blank ? "% f" : "%f", value);
  const CDigits c = CDigitsOf(value);
  // The digits of places max(exponent, 0) down to -precision, then the one
  // below, which decides the rounding.
  std::string places;
  for (int place = c.exponent > 0 ? c.exponent : 0; place >= -precision - 1; --place) {
    const int k = c.exponent - place;
    places += k >= 0 && k < 17 ? c.digits[k] : '0';
  }
  const char next = places.back();
  places.pop_back();
  if (next >= '5') AddOneAtTheEnd(places);
  std::string text = std::signbit(value) ? "-" : blank ? " " : "";
  const std::size_t integer_digits = places.size() - static_cast<std::size_t>(precision);
  text += places.substr(0, integer_digits);
  if (precision > 0) text += "." + places.substr(integer_digits);
  return text;
}

}  // namespace
}  // namespace sheet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const auto input = ReadNumberInput<double>(data, size);
  if (!input) return 0;
  const double value = input->value;
  const int precision = input->Precision();
  char text[kMaxNumberWidth];
  ExpectModel(std::string(text, FormatFixed(text, value, precision)),
              Model(value, precision, false), "FormatFixed", value, precision);

  // The template of the fixed point file, and the blank flag and a width.
  ExpectModel(Written<"%1.1lf">(value), Model(value, 1, false), "%1.1lf", value, 1);
  ExpectModel(Written<"% 1.1lf">(value), Model(value, 1, true), "% 1.1lf", value, 1);
  ExpectModel(Written<"% 12.3f">(value), PadLeft(Model(value, 3, true), 12), "% 12.3f", value, 3);
  return 0;
}
