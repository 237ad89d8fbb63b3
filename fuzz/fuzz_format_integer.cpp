// fuzz_format_integer: the integer conversion of the output templates
// ("%Nd", "% Nd"), for any 64-bit integer, against its model, the C
// library's own conversion of the same template. Input layout:
// fuzz/number_format.h; the setting is the width of FormatInteger.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/format_number.h"
#include "fuzz/number_format.h"

namespace sheet::fuzz {
namespace {

struct Case {
  const char* c_format;
  std::string written;
};

}  // namespace
}  // namespace sheet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const auto input = ReadNumberInput<std::int64_t>(data, size);
  if (!input) return 0;
  const long long value = input->value;
  const int width = input->Width();
  char text[kMaxNumberWidth];
  ExpectModel(
      std::string(text, FormatInteger(text, value, width)), CFormatted("%*lld", width, value), [&] {
        return "FormatInteger of " + std::to_string(value) + ", width " + std::to_string(width);
      });

  // The templates, the blank flag among them, as records write them.
  const Case cases[] = {
      {"%lld", Written<"%d">(value)},       {"% lld", Written<"% d">(value)},
      {"%1lld", Written<"%1d">(value)},     {"% 1lld", Written<"% 1d">(value)},
      {"%8lld", Written<"%8d">(value)},     {"% 8lld", Written<"% 8d">(value)},
      {"% 21lld", Written<"% 21d">(value)},
  };
  for (const Case& c : cases) {
    ExpectModel(c.written, CFormatted(c.c_format, value),
                [&] { return std::string(c.c_format) + " of " + std::to_string(value); });
  }
  return 0;
}
