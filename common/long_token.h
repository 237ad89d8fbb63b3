// Number tokens of any length, taken in pieces and reduced to a short text
// that converts to the same value and status, so that a field's length never
// sets the memory its read needs.
//
// Feed() takes the next piece [first, last) of the token: the first piece
// begins with the token's first character, each later one where the last
// left off. Finish() then gives the short text, for ParseIntField or
// ParseRealField with RangeEnd::ends_input; a token with no digit reduces to
// the empty text, which is no number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/parse_status.h"

namespace sheet {

struct TokenPiece {
  const char* ptr;  // where the token ended, or where the next piece begins
  bool ended;       // the token ended at ptr
};

// "%d": the sign and the significant digits, up to eleven of them: more
// than ten are out of range whatever follows. Leading zeros are skipped.
class LongIntToken {
 public:
  TokenPiece Feed(const char* first, const char* last, RangeEnd range_end);
  std::string_view Finish();

 private:
  static constexpr std::size_t kKeptDigits = 11;
  enum class Part { sign, leading_zeros, digits };

  Part part_ = Part::sign;
  bool negative_ = false;
  bool any_digit_ = false;
  std::size_t kept_ = 0;
  char digits_[kKeptDigits] = {};
  char text_[1 + kKeptDigits] = {};
};

// "%lf": the sign, the first significant digits with one more digit '1' when
// a digit dropped after them was not zero, and the decimal exponent that puts
// the point back where it was. Correct rounding of a double never needs more
// than 767 significant digits: no rounding boundary lies strictly between the
// kept digits and the kept digits plus one unit of the last, so any text
// there, the token and the reduced text alike, rounds the same way.
class LongRealToken {
 public:
  TokenPiece Feed(const char* first, const char* last, RangeEnd range_end);
  std::string_view Finish();

 private:
  static constexpr std::size_t kKeptDigits = 800;
  // The exponent's digits stop counting here; the value is then far beyond
  // every double or far below, whatever the mantissa.
  static constexpr std::int64_t kExponentLimit = std::int64_t{1} << 50;
  // The reduced exponent is held within this bound, beyond both ends of the
  // double range for every mantissa of up to kKeptDigits + 1 digits.
  static constexpr std::int64_t kPowerLimit = 100000;
  enum class Part { sign, integer, fraction, exponent_mark, exponent_digits };

  const char* TakeDigits(const char* p, const char* last, bool fraction);

  Part part_ = Part::sign;
  bool negative_ = false;
  bool any_digit_ = false;        // a mantissa digit, zero or not
  bool dropped_nonzero_ = false;  // a digit after the kept ones was not zero
  std::size_t kept_ = 0;
  std::int64_t scale_ = 0;  // the kept digits times ten to this are the mantissa
  bool exponent_negative_ = false;
  std::int64_t exponent_ = 0;
  char digits_[kKeptDigits] = {};
  char text_[1 + kKeptDigits + 1 + 1 + 24] = {};
};

}  // namespace sheet
