// The parsing cores alone, on byte ranges: where each stops, its status and
// value; the eight-at-a-time and short-decimal paths against the general
// ones; and long tokens reduced piece by piece.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "common/int_field.h"
#include "common/long_token.h"
#include "common/real_field.h"

namespace sheet {
namespace {

using enum ParseStatus;
constexpr RangeEnd kGoesOn = RangeEnd::may_continue;
constexpr RangeEnd kEnds = RangeEnd::ends_input;

const char* Name(ParseStatus status) {
  switch (status) {
    case converted:
      return "converted";
    case no_match:
      return "no_match";
    case out_of_range:
      return "out_of_range";
    case needs_more:
      return "needs_more";
  }
  return "?";
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Room after a token for the fast paths, which no token goes on into.
const std::string kRoom = ";" + std::string(kRealFastRange, ' ');

struct IntCase {
  std::string range;
  RangeEnd range_end;
  ParseStatus status;
  std::int32_t value;  // checked when converted
  std::size_t stop;    // where it stopped, from the range's start
};

TEST(ParseIntField, StopsStatusAndValue) {
  const IntCase cases[] = {
      {"42,", kGoesOn, converted, 42, 2},
      {"42", kEnds, converted, 42, 2},
      {"42", kGoesOn, needs_more, 0, 0},  // more digits may follow
      {"-17x", kGoesOn, converted, -17, 3},
      {"+5 ", kGoesOn, converted, 5, 2},
      {"000000000000000000000012;", kGoesOn, converted, 12, 24},
      {"-2147483648,", kGoesOn, converted, std::numeric_limits<std::int32_t>::min(), 11},
      {"2147483648,", kGoesOn, out_of_range, 0, 10},
      {"99999999999999999999999", kEnds, out_of_range, 0, 23},
      {"x", kGoesOn, no_match, 0, 0},
      {"-,", kGoesOn, no_match, 0, 0},
      {"-", kGoesOn, needs_more, 0, 0},
      {"-", kEnds, no_match, 0, 0},
      {"", kGoesOn, needs_more, 0, 0},
      {"", kEnds, no_match, 0, 0},
      {" 1", kGoesOn, no_match, 0, 0},  // white space is the reader's
  };
  for (const IntCase& c : cases) {
    const char* first = c.range.data();
    const IntParse parsed = ParseIntField(first, first + c.range.size(), c.range_end);
    EXPECT_STREQ(Name(parsed.status), Name(c.status)) << c.range;
    EXPECT_EQ(static_cast<std::size_t>(parsed.ptr - first), c.stop) << c.range;
    if (c.status == converted) {
      EXPECT_EQ(parsed.value, c.value) << c.range;
    }
  }
}

// Which tokens the eight-at-a-time path takes: up to ten digits whose value
// fits, with room in the range.
TEST(ParseIntField, EightAtATimePathTakesShortTokensWithRoom) {
  const std::pair<std::string, bool> cases[] = {
      {"7", true},
      {"-12345678", true},
      {"+1234567890", true},
      {"2147483647", true},
      {"-2147483648", true},
      {"0000000001", true},
      {"00000000001", false},  // eleven digits, left
                               // to the general path
      {"2147483648", false},
      {"x", false},
      {"-", false},
  };
  for (const auto& [token, taken] : cases) {
    const std::string range = token + kRoom;
    IntParse fast{};
    EXPECT_EQ(ParseShortIntField(range.data(), range.data() + range.size(), fast), taken) << token;
    const IntParse general =
        ParseIntFieldGeneral(range.data(), range.data() + range.size(), kGoesOn);
    if (taken) {
      EXPECT_EQ(fast.ptr, general.ptr) << token;
      EXPECT_EQ(fast.value, general.value) << token;
    }
    // Without room the general path decides, with the same result.
    IntParse short_range{};
    EXPECT_FALSE(ParseShortIntField(range.data(), range.data() + token.size() + 1, short_range))
        << token;
  }
}

TEST(ParseIntField, EightAtATimePathAgreesWithTheGeneralPath) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string token = random() % 3 == 0 ? "-" : (random() % 2 ? "+" : "");
    const std::size_t length = random() % 13;
    for (std::size_t k = 0; k < length; ++k) token += static_cast<char>('0' + random() % 10);
    const std::string range = token + static_cast<char>(" ,.e\n"[random() % 5]) + kRoom;
    const char* first = range.data();
    const char* last = first + range.size();
    IntParse fast{};
    const IntParse general = ParseIntFieldGeneral(first, last, kGoesOn);
    const IntParse either = ParseIntField(first, last, kGoesOn);
    EXPECT_EQ(either.status, general.status) << token;
    EXPECT_EQ(either.ptr, general.ptr) << token;
    if (ParseShortIntField(first, last, fast)) {
      EXPECT_EQ(general.status, converted) << token;
      EXPECT_EQ(fast.ptr, general.ptr) << token;
      EXPECT_EQ(fast.value, general.value) << token;
    }
    if (general.status == converted) {
      EXPECT_EQ(either.value, general.value) << token;
      EXPECT_EQ(general.value, std::stoll(token)) << token;
    }
  }
}

struct RealCase {
  std::string range;
  RangeEnd range_end;
  ParseStatus status;
  double value;      // checked bit for bit when converted
  std::size_t stop;  // where it stopped, from the range's start
};

TEST(ParseRealField, StopsStatusAndValue) {
  const RealCase cases[] = {
      {"1.5,", kGoesOn, converted, 1.5, 3},
      {"1.5", kEnds, converted, 1.5, 3},
      {"1.5", kGoesOn, needs_more, 0, 0},
      {"-2.5e3;", kGoesOn, converted, -2500.0, 6},
      {"+.5x", kGoesOn, converted, 0.5, 3},
      {"5.,", kGoesOn, converted, 5.0, 2},
      {"1e,", kGoesOn, converted, 1.0, 1},
      {"1e", kGoesOn, needs_more, 0, 0},  // digits may follow the mark
      {"1e", kEnds, converted, 1.0, 1},
      {"1e+", kGoesOn, needs_more, 0, 0},
      {"1e+x", kGoesOn, converted, 1.0, 1},
      {"1e-400,", kGoesOn, converted, 0.0, 6},
      {"-1e-400,", kGoesOn, converted, -0.0, 7},
      {"1e999,", kGoesOn, out_of_range, 0, 5},
      {".", kEnds, no_match, 0, 0},
      {".x", kGoesOn, no_match, 0, 0},
      {"-", kGoesOn, needs_more, 0, 0},
      {"inf", kGoesOn, no_match, 0, 0},
      {"", kEnds, no_match, 0, 0},
      {"", kGoesOn, needs_more, 0, 0},
  };
  for (const RealCase& c : cases) {
    const char* first = c.range.data();
    const RealParse parsed = ParseRealField(first, first + c.range.size(), c.range_end);
    EXPECT_STREQ(Name(parsed.status), Name(c.status)) << c.range;
    EXPECT_EQ(static_cast<std::size_t>(parsed.ptr - first), c.stop) << c.range;
    if (c.status == converted) {
      EXPECT_EQ(Bits(parsed.value), Bits(c.value)) << c.range;
    }
  }
}

// Which tokens the short-decimal path takes: at most 19 digits, a mantissa
// up to 2^53 and a power of ten within 22, with room in the range.
TEST(ParseRealField, ShortDecimalPathTakesShortDecimalsWithRoom) {
  const std::pair<std::string, bool> cases[] = {
      {"0.000000", true},
      {"-12.5", true},
      {"1e22", true},
      {"1e23", false},
      {"4.5E-3", true},
      {"1234567890123456", true},
      {"123456789012345678", false},  // beyond 2^53
      {"9007199254740992", true},     // 2^53
      {"9007199254740993", false},    // beyond 2^53: one rounding is not enough
      {"12345678901234567890", false},
      {"1e", true},  // the mark without digits is not the token's
      {"1e00001", false},
      {".", false},
      {"x", false},
  };
  for (const auto& [token, taken] : cases) {
    const std::string range = token + kRoom;
    const char* first = range.data();
    const char* last = first + range.size();
    RealParse fast{};
    EXPECT_EQ(ParseShortRealField(first, last, fast), taken) << token;
    if (taken) {
      const RealParse general = ParseRealFieldGeneral(first, last, kGoesOn);
      EXPECT_EQ(fast.ptr, general.ptr) << token;
      EXPECT_EQ(Bits(fast.value), Bits(general.value)) << token;
    }
    RealParse short_range{};
    EXPECT_FALSE(ParseShortRealField(first, first + token.size() + 1, short_range)) << token;
  }
}

TEST(ParseRealField, ShortDecimalPathAgreesWithTheGeneralPath) {
  std::mt19937_64 random(11);
  auto digits = [&](std::size_t count) {
    std::string text;
    for (std::size_t k = 0; k < count; ++k) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  int taken = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string token = random() % 3 == 0 ? "-" : "";
    token += digits(random() % 12);
    if (random() % 2) token += "." + digits(random() % 12);
    if (random() % 2) token += (random() % 2 ? "e" : "E") + std::to_string(random() % 30);
    const std::string range = token + kRoom;
    const char* first = range.data();
    const char* last = first + range.size();
    RealParse fast{};
    const RealParse general = ParseRealFieldGeneral(first, last, kGoesOn);
    if (!ParseShortRealField(first, last, fast)) continue;
    ++taken;
    EXPECT_EQ(general.status, converted) << token;
    EXPECT_EQ(fast.ptr, general.ptr) << token;
    EXPECT_EQ(Bits(fast.value), Bits(general.value)) << token;
  }
  EXPECT_GT(taken, 5000) << "the short-decimal path was hardly tried";
}

// A long token fed whole and in pieces of every size reduces to the same
// short text and ends at the same place.
template <typename LongToken>
void ExpectReduced(const std::string& text, const std::string& reduced, std::size_t token_end) {
  for (std::size_t piece = 1; piece <= text.size() + 1; ++piece) {
    LongToken token;
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    for (;;) {
      // The next piece begins where the last left off (an exponent mark may
      // be handed back) and holds at least three characters unless the
      // text ends, as a reader's window does.
      const char* const last = std::min(end, std::max(p + piece, p + 3));
      const TokenPiece fed = token.Feed(p, last, last == end ? kEnds : kGoesOn);
      ASSERT_TRUE(fed.ptr >= p && fed.ptr <= last) << text;
      p = fed.ptr;
      if (fed.ended) break;
    }
    EXPECT_EQ(std::string(token.Finish()), reduced) << text << " in pieces of " << piece;
    EXPECT_EQ(static_cast<std::size_t>(p - text.data()), token_end)
        << text << " in pieces of " << piece;
  }
}

TEST(LongToken, IntegerKeepsTheSignAndElevenSignificantDigits) {
  const std::string zeros(70, '0');
  const struct {
    std::string text;
    std::string reduced;
    std::size_t token_end;
  } cases[] = {
      {zeros + "123,", "123", 73},
      {"-" + zeros + "2147483648", "-2147483648", 81},
      {"+" + zeros + ";", "0", 71},
      {"-" + zeros, "-0", 71},
      {"98765432109876543210x", "98765432109", 20},
      {"-x", "", 1},
      {"", "", 0},
  };
  for (const auto& c : cases) ExpectReduced<LongIntToken>(c.text, c.reduced, c.token_end);
}

TEST(LongToken, RealKeepsSignificantDigitsAndMovesThePoint) {
  const std::string zeros(70, '0');
  const std::string many(900, '3');
  const struct {
    std::string text;
    std::string reduced;
    std::size_t token_end;
  } cases[] = {
      {"0.00125e3,", "125e-2", 9},
      {zeros + "12.50e+1;", "1250e-1", 78},
      {"-0." + zeros + "7E-2", "-7e-73", 77},
      {"-0.000", "-0", 6},
      {"12e", "12e0", 2},  // the mark without digits is not the token's
      {"12e-x", "12e0", 2},
      {"1e" + zeros + "5,", "1e5", 73},
      // Beyond 800 significant digits only whether any is not zero counts.
      {many + ".5", many.substr(0, 800) + "1e99", 902},
      {many.substr(0, 800) + "000.000", many.substr(0, 800) + "e3", 807},
      {"1e999999999999999999999999", "1e100000", 26},
      {"1e-999999999999999999999999", "1e-100000", 27},
      {"+.e5", "", 2},
  };
  for (const auto& c : cases) ExpectReduced<LongRealToken>(c.text, c.reduced, c.token_end);
}

}  // namespace
}  // namespace sheet
