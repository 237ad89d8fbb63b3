// fuzz_format_exponent: the exponent form of the output templates ("% 1.5E",
// "% 1.7E", "%1.1E", any precision), for any double, against a plain model:
// the C library's 17 correctly rounded digits, rounded half away from zero at
// the last digit written, with the exponent's sign and three digits. Both the
// fast path (FormatExponent) and the plain one (FormatExponentExact) must
// write what the model writes, for the value and for the value divided by
// 1000 as the node records write coordinates; and so must the record
// templates that use the form. Input layout: fuzz/number_format.h; the
// setting is the precision (0 to 80).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/format_number.h"
#include "fuzz/number_format.h"

namespace sheet::fuzz {
namespace {

std::string Model(double value, int precision, bool blank) {
  if (!std::isfinite(value)) return CFormatted(blank ? "% E" : "%E", value);
  std::string text = std::signbit(value) ? "-" : blank ? " " : "";
  const CDigits c = CDigitsOf(value);
  const std::string all(c.digits, 17);
  std::string kept = all.substr(0, static_cast<std::size_t>(precision) + 1);
  int exponent = c.exponent;
  if (kept.size() < all.size() && all[kept.size()] >= '5') {
    AddOneAtTheEnd(kept);
    if (kept.size() > static_cast<std::size_t>(precision) + 1) {
      kept.pop_back();
      ++exponent;
    }
  }
  kept.resize(static_cast<std::size_t>(precision) + 1, '0');  // past 17 digits: zeros
  text += kept[0];
  if (precision > 0) text += "." + kept.substr(1);
  text += exponent < 0 ? "E-" : "E+";
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  return text + std::string(3 - magnitude.size(), '0') + magnitude;
}

}  // namespace
}  // namespace sheet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const auto input = ReadNumberInput<double>(data, size);
  if (!input) return 0;
  const int precision = input->Precision();
  const bool blank = input->blank;
  for (const double value : {input->value, input->value / 1000.0}) {
    const std::string wanted = Model(value, precision, blank);
    char text[kMaxNumberWidth];
    ExpectModel(std::string(text, FormatExponent(text, value, precision, blank)), wanted,
                "FormatExponent", value, precision, blank);
    ExpectModel(std::string(text, FormatExponentExact(text, value, precision, blank)), wanted,
                "FormatExponentExact", value, precision, blank);

    // The templates of the solver files and the post file, and one padded.
    ExpectModel(Written<"% 1.5E">(value), Model(value, 5, true), "% 1.5E", value, 5, true);
    ExpectModel(Written<"% 1.7E">(value), Model(value, 7, true), "% 1.7E", value, 7, true);
    ExpectModel(Written<"%1.1E">(value), Model(value, 1, false), "%1.1E", value, 1, false);
    ExpectModel(Written<"% 16.5E">(value), PadLeft(Model(value, 5, true), 16), "% 16.5E", value, 5,
                true);
  }
  return 0;
}
