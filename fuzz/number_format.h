// What the number-format targets share (fuzz_format_integer,
// fuzz_format_exponent, fuzz_format_fixed): reading the number and the
// conversion's settings from the input, writing through a record template,
// and the C library's view of a value, from which each target builds its
// plain model of the conversion.
//
// Input layout:
//   byte 0   the setting: a width (0 to 40) or a precision (0 to 80)
//   byte 1   bit 0: the blank flag of the exponent form; bit 1: the number
//            is given by its bits
//   then     the number: with bit 1, the first 8 bytes are its bits (little
//            endian; fewer bytes are padded with zeros); else its text, the
//            longest start of the rest that std::from_chars reads. An input
//            whose text reads as no number is passed over.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/format_number.h"
#include "common/output_file.h"
#include "common/record_template.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"

namespace sheet::fuzz {

template <typename Number>
struct NumberInput {
  unsigned setting = 0;
  bool blank = false;
  Number value{};

  int Width() const { return static_cast<int>(setting % 41); }
  int Precision() const { return static_cast<int>(setting % (kMaxPrecision + 1)); }
};

template <typename Number>
std::optional<NumberInput<Number>> ReadNumberInput(const std::uint8_t* data, std::size_t size) {
  static_assert(sizeof(Number) == 8);
  if (size < 2) return std::nullopt;
  NumberInput<Number> input;
  input.setting = data[0];
  input.blank = (data[1] & 1) != 0;
  const std::string_view number = AsText(data + 2, size - 2);
  if (data[1] & 2) {
    unsigned char bits[8] = {};
    std::memcpy(bits, number.data(), number.size() < 8 ? number.size() : 8);
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = word << 8 | bits[i];
    input.value = std::bit_cast<Number>(word);
    return input;
  }
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), input.value);
  if (error != std::errc()) return std::nullopt;
  return input;
}

// One record written through `output_template`, as its bytes.
template <OutputTemplate output_template, typename... Values>
std::string Written(const Values&... values) {
  std::string bytes;
  OutputFile out(&bytes, "record");
  WriteRecord<output_template>(out, values...);
  out.Close();
  return bytes;
}

// The C library's 17 significant digits of |value| (correctly rounded) and
// the decimal exponent of the first: |value| is d0.d1...d16 x 10^exponent.
// value must be finite.
struct CDigits {
  char digits[17];
  int exponent;
};

inline CDigits CDigitsOf(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.16e", std::fabs(value));
  CDigits c;
  c.digits[0] = text[0];
  std::memcpy(c.digits + 1, text + 2, 16);
  c.exponent = std::atoi(text + 19);  // after "d.dddddddddddddddde"
  return c;
}

// Adds one to the last digit of a decimal digit string, with its carry; a
// carry out of the first digit makes the string one longer ("99" -> "100").
inline void AddOneAtTheEnd(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(0, 1, '1');
}

// What the C library's snprintf writes with `format`: the plain model where
// the templates mean what C means (the integers, the words of the
// non-finite values).
template <typename... Args>
std::string CFormatted(const char* format, Args... args) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, args...);
  return std::string(text, static_cast<std::size_t>(length));
}

inline std::string Hex(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
  return error == std::errc() ? std::string(text, end) : "?";
}

// `got` must be what the model writes; `what` says of which conversion and
// value.
template <typename What>
void ExpectModel(const std::string& got, const std::string& wanted, const What& what) {
  Expect(got == wanted, [&] { return what() + ": \"" + got + "\", the model \"" + wanted + "\""; });
}

// The same for a real that `how` wrote with `precision` decimals.
inline void ExpectModel(const std::string& got, const std::string& wanted, const char* how,
                        double value, int precision, bool blank = false) {
  ExpectModel(got, wanted, [&] {
    return std::string(how) + " of " + Hex(value) + " (precision " + std::to_string(precision) +
           (blank ? ", blank)" : ")");
  });
}

inline std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace sheet::fuzz
