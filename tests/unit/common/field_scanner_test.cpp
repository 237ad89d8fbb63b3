// FieldScanner: "%d", "%lf", "%c" and white space as the readers apply them,
// including what each leaves unread and tokens split across read blocks.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/field_scanner.h"
#include "tests/unit/common/reader_sources.h"

namespace sheet {
namespace {

using testing::BlockDescriptor;
using testing::ReadAll;

// The reader's default block size, used to build texts that reach past a block end.
constexpr std::size_t kBlock = TextReader::kBlockSize;

// Statuses are compared by name so that a mismatch prints readably; "?" covers a value outside the
// four enumerators.
const char* Name(FieldStatus status) {
  switch (status) {
    case FieldStatus::converted:
      return "converted";
    case FieldStatus::no_match:
      return "no_match";
    case FieldStatus::end_of_file:
      return "end_of_file";
    case FieldStatus::out_of_range:
      return "out_of_range";
  }
  return "?";
}

// One field read on `reader`, then everything it left unread.
template <typename Value>
struct Read {
  FieldStatus status;
  Value value;
  std::string rest;
};

Read<std::int32_t> ReadInt(TextReader& reader) {
  // -7 is a sentinel: a read that does not convert must leave it, which ExpectOnEveryPath checks.
  Read<std::int32_t> read{FieldStatus::converted, -7, ""};
  read.status = ScanIntField(reader, read.value);
  // ReadAll drains the reader, so rest is exactly what the field read left unread.
  read.rest = ReadAll(reader);
  return read;
}
Read<std::int32_t> ReadInt(const std::string& text) {
  TextReader reader(std::string_view(text), "f.csv");
  return ReadInt(reader);
}

Read<double> ReadReal(TextReader& reader) {
  Read<double> read{FieldStatus::converted, -7.0, ""};
  read.status = ScanRealField(reader, read.value);
  read.rest = ReadAll(reader);
  return read;
}
Read<double> ReadReal(const std::string& text) {
  TextReader reader(std::string_view(text), "f.csv");
  return ReadReal(reader);
}

// Comparing bit patterns tells -0.0 from 0.0 and makes rounding an exact match; the int overload
// goes through uint32 so that a negative value compares by its 32 bits.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }
std::uint64_t Bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Other fields read before a case's text, so that the case is read from a
// window that is already filled, as in the middle of a file.
const std::string kFieldsBefore = "123;4.5;";
// Reads 123, ';', 4.5 and ';' from kFieldsBefore, so the case's text is read from a window already
// holding it.
void ReadFieldsBefore(TextReader& reader) {
  std::int32_t i = 0;
  double x = 0.0;
  char c = 0;
  ASSERT_EQ(ScanIntField(reader, i), FieldStatus::converted);
  ASSERT_EQ(ScanCharField(reader, c), FieldStatus::converted);
  ASSERT_EQ(ScanRealField(reader, x), FieldStatus::converted);
  ASSERT_EQ(ScanCharField(reader, c), FieldStatus::converted);
}

// The characters after a case's text in a filled window: no token goes on
// into them, and they leave the fast paths the room they need. A case that
// needs the end of the file where its text ends gets none.
std::string TextAfter(const std::string& text, FieldStatus status) {
  // Text after a \x1a character is never read, and an end-of-file case needs the input to end with
  // its text, so neither gets padding that the rest would have to show.
  if (status == FieldStatus::end_of_file || text.find('\x1a') != std::string::npos) return "";
  // A separator, then twice kRealFastRange 'z' characters: none of them is a digit, sign, point or
  // exponent mark, so no token runs into them.
  return ";" + std::string(2 * kRealFastRange, 'z');
}

// A field read of `text` in each way the text can reach the reader, each
// giving the expected status, value (when converted; else the value is left
// as it was) and unread rest:
//  - a fresh reader whose window holds nothing yet (the general path);
//  - after other fields, in a window already filled and with characters to
//    spare after the text (the fast paths);
//  - both in blocks of every size, so that block ends fall at every place.
template <typename Value, typename ReadField>
void ExpectOnEveryPath(const std::string& text, FieldStatus status, Value value,
                       const std::string& rest, ReadField read_field) {
  // check compares one read against the expected status, value and rest, labelling any failure
  // with the path taken.
  const auto check = [&](TextReader& reader, const std::string& expected_rest,
                         const std::string& path) {
    const Read<Value> read = read_field(reader);
    EXPECT_STREQ(Name(read.status), Name(status)) << path;
    // A read that does not convert must leave the -7 that ReadInt and ReadReal set.
    const Value unchanged = -7;
    EXPECT_EQ(Bits(read.value), Bits(status == FieldStatus::converted ? value : unchanged))
        << path << " read " << read.value;
    EXPECT_EQ(read.rest, expected_rest) << path;
  };
  const std::string after = TextAfter(text, status);
  const std::string filled = kFieldsBefore + text + after;
  {
    TextReader reader(std::string_view(text), "f.csv");
    check(reader, rest, "fresh: " + text);
  }
  {
    TextReader reader(std::string_view(filled), "f.csv");
    ReadFieldsBefore(reader);
    check(reader, rest + after, "filled: " + text);
  }
  // Block size 1 puts an end between every pair of characters; larger sizes move where the block
  // ends fall.
  for (std::size_t block = 1; block <= text.size(); ++block) {
    TextReader reader(std::string_view(text), "f.csv", block);
    check(reader, rest, "fresh in blocks of " + std::to_string(block) + ": " + text);
  }
  // Sizes from the prefix's length up to the end of the case's text keep the prefix in the first
  // block and make the first block end fall at each place from the text's start to its end.
  for (std::size_t block = kFieldsBefore.size(); block <= filled.size() - after.size(); ++block) {
    TextReader reader(std::string_view(filled), "f.csv", block);
    ReadFieldsBefore(reader);
    check(reader, rest + after, "filled in blocks of " + std::to_string(block) + ": " + text);
  }
}

// One integer case: the text, the status and value ScanIntField should give, and what it should
// leave unread.
struct IntCase {
  std::string text;
  FieldStatus status;
  std::int32_t value;  // checked when converted
  std::string rest;
};

TEST(FieldScanner, IntegerField) {
  using enum FieldStatus;
  // Traced examples: "1.5" stops at the point and leaves ".5"; "2147483648" is one past the
  // largest int32 and is left unread whole; a lone sign or "+-3" matches nothing and consumes
  // nothing; a CRLF in the rest reads back as "\n"; a \x1a character ends the input even inside a
  // token.
  const IntCase cases[] = {
      {"42", converted, 42, ""},
      {" \t\r\n\v\f-17,x", converted, -17, ",x"},
      {"\r\n\r\n5\r\n", converted, 5, "\n"},
      {"+5", converted, 5, ""},
      {"-0", converted, 0, ""},
      {"007", converted, 7, ""},
      {"12abc", converted, 12, "abc"},
      {"1.5", converted, 1, ".5"},
      {"3e2", converted, 3, "e2"},
      {"2147483647", converted, 2147483647, ""},
      {"-2147483648 ", converted, std::numeric_limits<std::int32_t>::min(), " "},
      {"000000000000000000000000000012", converted, 12, ""},
      {"2147483648", out_of_range, 0, "2147483648"},
      {"-2147483649", out_of_range, 0, "-2147483649"},
      {"  99999999999999999999999,", out_of_range, 0, "99999999999999999999999,"},
      {"x", no_match, 0, "x"},
      {",5", no_match, 0, ",5"},
      {"-", no_match, 0, "-"},
      {"+-3", no_match, 0, "+-3"},
      {"- 3", no_match, 0, "- 3"},
      {".5", no_match, 0, ".5"},
      {"", end_of_file, 0, ""},
      {" \r\n\t", end_of_file, 0, ""},
      {"\x1a"
       "12",
       end_of_file, 0, ""},
      {"12\x1a"
       "34",
       converted, 12, ""},
  };
  // Each case runs on the fresh, filled and blocked paths.
  for (const auto& c : cases) {
    ExpectOnEveryPath(c.text, c.status, c.value, c.rest,
                      [](TextReader& reader) { return ReadInt(reader); });
  }
}

struct RealCase {
  std::string text;
  FieldStatus status;
  double value;  // checked bit for bit when converted
  std::string rest;
};

TEST(FieldScanner, RealField) {
  using enum FieldStatus;
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
  // Examples: "1e," takes 1 and leaves "e," because an exponent mark with no digits is not part of
  // the token; "0x1p3" reads 0 and leaves the rest, with no hexadecimal form; "9007199254740993"
  // lies halfway between two doubles and goes to the even one; values below half the smallest
  // subnormal give a zero with their sign; inf and nan are not numbers here.
  const RealCase cases[] = {
      {"1.5", converted, 1.5, ""},
      {" \r\n-2.5e3,", converted, -2500.0, ","},
      {"+7", converted, 7.0, ""},
      {"+.5", converted, 0.5, ""},
      {"5.", converted, 5.0, ""},
      {"5.,", converted, 5.0, ","},
      {".5", converted, 0.5, ""},
      {"-.5", converted, -0.5, ""},
      {"1E-2x", converted, 0.01, "x"},
      {"1e+03", converted, 1000.0, ""},
      {"1e,", converted, 1.0, "e,"},
      {"1e+,", converted, 1.0, "e+,"},
      {"1E-", converted, 1.0, "E-"},
      {"2.e5", converted, 2e5, ""},
      {"1.5.5", converted, 1.5, ".5"},
      {"1e5e5", converted, 1e5, "e5"},
      {"12,3", converted, 12.0, ",3"},
      {"0x1p3", converted, 0.0, "x1p3"},
      {"0.1", converted, 0.1, ""},
      {"9007199254740993", converted, 9007199254740992.0, ""},  // tie: to even
      {"9007199254740993.0000000000001", converted, 9007199254740994.0, ""},
      {"2.2250738585072011e-308", converted, 2.2250738585072009e-308, ""},
      {"123456789012345678901234567890e-29", converted, 1.2345678901234568, ""},
      {"0.000000000000000000000000000000000000001e+39", converted, 1.0, ""},
      {"1e0000000000000000000001", converted, 10.0, ""},
      {"0e99999", converted, 0.0, ""},
      {"1.7976931348623157e308", converted, kMax, ""},
      {"4.9406564584124654e-324", converted, kTiniest, ""},
      {"3e-324", converted, kTiniest, ""},
      {"1000e-326", converted, 2 * kTiniest, ""},
      {"1e-310", converted, 1e-310, ""},
      {"2e-324", converted, 0.0, ""},
      {"1e-400,", converted, 0.0, ","},
      {"-1e-400", converted, -0.0, ""},
      {"100000e-330", converted, 0.0, ""},
      {"1e-99999999999999999999", converted, 0.0, ""},
      {"-0", converted, -0.0, ""},
      {"1e999", out_of_range, 0, "1e999"},
      {"-1e999,", out_of_range, 0, "-1e999,"},
      {"1.7976931348623159e308", out_of_range, 0, "1.7976931348623159e308"},
      {"0.001e1000", out_of_range, 0, "0.001e1000"},
      {"1e99999999999999999999", out_of_range, 0, "1e99999999999999999999"},
      {".", no_match, 0, "."},
      {"-.", no_match, 0, "-."},
      {"+.e5", no_match, 0, "+.e5"},
      {"e5", no_match, 0, "e5"},
      {"+-1", no_match, 0, "+-1"},
      {"inf", no_match, 0, "inf"},
      {"-INF", no_match, 0, "-INF"},
      {"nan", no_match, 0, "nan"},
      {"Infinity", no_match, 0, "Infinity"},
      {",1", no_match, 0, ",1"},
      {"", end_of_file, 0, ""},
      {"  \r\n", end_of_file, 0, ""},
  };
  for (const auto& c : cases) {
    ExpectOnEveryPath(c.text, c.status, c.value, c.rest,
                      [](TextReader& reader) { return ReadReal(reader); });
  }
}

// Random decimal texts against strtod, which rounds correctly.
TEST(FieldScanner, RealFieldRoundsLikeStrtod) {
  // A fixed seed keeps the 3000 texts the same on every run.
  std::mt19937_64 random(20240611);
  auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int sign = static_cast<int>(random() % 3);
    if (sign == 1) text += '-';
    if (sign == 2) text += '+';
    const int whole = static_cast<int>(random() % 22);
    const int fraction = static_cast<int>(random() % 22);
    text += digits(whole);
    // A text with no whole digits always gets a point and at least one fraction digit, so it is
    // never empty or a lone point.
    if (whole == 0 || random() % 2)
      text += '.' + digits(whole == 0 && fraction == 0 ? 1 : fraction);
    if (random() % 2) {
      text += random() % 2 ? 'e' : 'E';
      if (random() % 2) text += random() % 2 ? '-' : '+';
      text += std::to_string(random() % 340);
    }
    // strtod gives the expected double, or infinity where the text overflows.
    const double expected = std::strtod(text.c_str(), nullptr);
    // Fresh, and inside a filled window (the short-decimal path).
    const std::string filled = kFieldsBefore + text + "," + std::string(kRealFastRange, 'z');
    TextReader after_fields(std::string_view(filled), "f.csv");
    ReadFieldsBefore(after_fields);
    for (const auto& read : {ReadReal(text + ","), ReadReal(after_fields)}) {
      // Overflow must be reported as out_of_range, never as an infinite value.
      if (std::isinf(expected)) {
        EXPECT_STREQ(Name(read.status), "out_of_range") << text;
        continue;
      }
      EXPECT_STREQ(Name(read.status), "converted") << text;
      EXPECT_EQ(Bits(read.value), Bits(expected)) << text;
      // Only the first character of the rest is compared, since the filled read also leaves the
      // padding.
      EXPECT_EQ(read.rest.substr(0, 1), ",") << text;
    }
  }
}

TEST(FieldScanner, CharacterFieldTakesTheVeryNextCharacter) {
  // The CRLF reads back as a single '\n', but the lone '\r' before y is handed over as it is.
  const std::string text = " ,\r\nx\ry";
  TextReader reader(std::string_view(text), "f.csv");
  std::string taken;
  char c = 0;
  while (ScanCharField(reader, c) == FieldStatus::converted) taken += c;
  EXPECT_EQ(taken, " ,\nx\ry");
  EXPECT_EQ(ScanCharField(reader, c), FieldStatus::end_of_file);
}

TEST(FieldScanner, WhiteSpaceSkipsAnyRunAndNeverFails) {
  // Any mix of spaces, tabs, line ends, \v and \f is skipped; an empty or blank text leaves
  // nothing and is not an error.
  const std::pair<std::string, std::string> cases[] = {
      {" \t\n\v\f\r\r\nx y", "x y"},
      {"x", "x"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [text, rest] : cases) {
    TextReader reader(std::string_view(text), "f.csv");
    SkipWhiteSpace(reader);
    EXPECT_EQ(ReadAll(reader), rest);
  }
}

struct ScanCase {
  std::string text;
  int converted;
  bool end_of_file;
  FieldStatus stopped;
  std::string rest;
};

// "%d%c%lf", the read of most rows.
TEST(FieldScanner, ScanCountsFieldsUpToTheFirstFailure) {
  using enum FieldStatus;
  // converted counts fields up to the first that fails; end_of_file is true only when the input
  // ends before any field, as for "" and blank lines, while "7," converts two fields, stops at
  // end_of_file and leaves the flag false.
  const ScanCase cases[] = {
      {"7,2.5\r\n", 3, false, converted, "\n"}, {" 7 2.5", 3, false, converted, ""},
      {"7,x", 2, false, no_match, "x"},         {"7,1e999", 2, false, out_of_range, "1e999"},
      {"7,", 2, false, end_of_file, ""},        {"7", 1, false, end_of_file, ""},
      {"x,2.5", 0, false, no_match, "x,2.5"},   {"", 0, true, end_of_file, ""},
      {"\r\n  \r\n", 0, true, end_of_file, ""},
  };
  for (const auto& c : cases) {
    TextReader reader(std::string_view(c.text), "f.csv");
    std::int32_t a = -1;
    char separator = '?';
    double x = -1.0;
    // IntField, CharField and RealField bind the variables to fill, in the order of "%d%c%lf".
    const ScanResult result = Scan(reader, IntField{a}, CharField{separator}, RealField{x});
    EXPECT_EQ(result.converted, c.converted) << c.text;
    EXPECT_EQ(result.end_of_file, c.end_of_file) << c.text;
    EXPECT_STREQ(Name(result.stopped), Name(c.stopped)) << c.text;
    EXPECT_EQ(ReadAll(reader), c.rest) << c.text;
    // Fields after the one that failed must keep their starting values.
    if (c.converted < 3) {
      EXPECT_EQ(x, -1.0) << c.text << ": a later field was converted";
    }
    if (c.converted < 2) {
      EXPECT_EQ(separator, '?') << c.text << ": a later field was converted";
    }
  }
}

// "%d\n%c": white space in a template counts no field.
TEST(FieldScanner, ScanWithWhiteSpaceInTheTemplate) {
  const std::string text = "5 \r\n  x";
  TextReader reader(std::string_view(text), "f.csv");
  std::int32_t a = 0;
  char c = 0;
  // WhiteSpace skips the space, the CRLF and the two spaces without adding to converted, so the 2
  // counts only a and c.
  const ScanResult result = Scan(reader, IntField{a}, WhiteSpace{}, CharField{c});
  EXPECT_EQ(result.converted, 2);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(c, 'x');

  const std::string blank = "  ";
  TextReader at_end(std::string_view(blank), "f.csv");
  // A template that starts with white space still reports end of file when nothing follows it.
  EXPECT_TRUE(Scan(at_end, WhiteSpace{}, CharField{c}).end_of_file);
}

// A token split at every place between two read blocks reads as if whole.
TEST(FieldScanner, TokensSplitBetweenReadBlocks) {
  const std::string ints[] = {
      "-123456", "+42", "2147483647",
      "0000000000000000000000000000000000000000000000000000000000000000000000009"};
  for (const std::string& token : ints) {
    // Each k splits the token after k characters into two blocks; the first block also holds a
    // leading space.
    for (std::size_t k = 1; k < token.size(); ++k) {
      TextReader reader(BlockDescriptor({" " + token.substr(0, k), token.substr(k) + ",rest"}),
                        "f.csv");
      const auto read = ReadInt(reader);
      EXPECT_STREQ(Name(read.status), "converted") << token << " split at " << k;
      // std::stoi gives the reference value of each integer token.
      EXPECT_EQ(read.value, std::stoi(token)) << token << " split at " << k;
      EXPECT_EQ(read.rest, ",rest") << token << " split at " << k;
    }
  }
  const std::pair<std::string, std::string> reals[] = {
      {"-1.25e+10", ""},
      {"5.", ""},
      {".5e-3", ""},
      {"1e", "e"},
      {"1e-", "e-"},
      {"0.1000000000000000000000000000000000000000000000000000000000000000000000001", ""},
  };
  for (const auto& [token, left] : reals) {
    for (std::size_t k = 1; k < token.size(); ++k) {
      // "1e" and "1e-" leave their exponent marks unread even when the marks sit alone at the
      // start of the second block.
      TextReader reader(BlockDescriptor({token.substr(0, k), token.substr(k) + ",rest"}), "f.csv");
      const auto read = ReadReal(reader);
      EXPECT_STREQ(Name(read.status), "converted") << token << " split at " << k;
      EXPECT_EQ(read.value, std::strtod(token.c_str(), nullptr)) << token << " split at " << k;
      EXPECT_EQ(read.rest, left + ",rest") << token << " split at " << k;
    }
  }
  // One block per character.
  std::vector<std::string> blocks;
  // Each character is its own block, so every step of the real read crosses a block end.
  for (char c : std::string("  -2.5E+2;")) blocks.push_back(std::string(1, c));
  TextReader reader(BlockDescriptor(blocks), "f.csv");
  const auto read = ReadReal(reader);
  EXPECT_EQ(read.value, -250.0);
  EXPECT_EQ(read.rest, ";");
}

TEST(FieldScanner, TokenAcrossTheFirstMegabyte) {
  // The token begins 4 characters before the end of the first block and runs past it; the integer
  // below begins 2 before.
  const std::string text = std::string(kBlock - 4, ' ') + "-1.5e+3,";
  EXPECT_EQ(ReadReal(text).value, -1500.0);
  const std::string digits = std::string(kBlock - 2, ' ') + "1234,";
  EXPECT_EQ(ReadInt(digits).value, 1234);
}

TEST(FieldScanner, TokensLongerThanTheBuffer) {
  // kBlock + 100 zeros cannot fit in one block, so leading zeros must be read through rather than
  // held.
  const std::string zeros(kBlock + 100, '0');
  auto i = ReadInt(zeros + "42,");
  EXPECT_EQ(i.value, 42);
  EXPECT_EQ(i.rest, ",");
  // A 1 followed by that many zeros is far beyond int32.
  i = ReadInt("1" + zeros + ",");
  EXPECT_STREQ(Name(i.status), "out_of_range");

  // The digits and exponent cancel exactly: 1 followed by n zeros, times 10^-n, is 1.
  auto x = ReadReal("1" + zeros + "e-" + std::to_string(zeros.size()) + ",");
  EXPECT_EQ(x.value, 1.0);
  EXPECT_EQ(x.rest, ",");
  // "-0." then 2n zeros and "25" is -25 times 10^-(2n+2); times 10^(2n+1) that is exactly -2.5.
  x = ReadReal("-0." + zeros + zeros + "25e" + std::to_string(2 * zeros.size() + 1) + ",");
  EXPECT_EQ(x.value, -2.5);
  EXPECT_EQ(x.rest, ",");
  x = ReadReal("0." + zeros + "1");  // far below the smallest double
  EXPECT_EQ(Bits(x.value), Bits(0.0));
  // A 1 followed by kBlock + 100 zeros is beyond the largest double.
  x = ReadReal("1" + zeros);
  EXPECT_STREQ(Name(x.status), "out_of_range");
}

// The exact decimal text of 2^-1075, half the smallest subnormal: 5^1075
// shifted 1075 places right of the point. Its 752 significant digits are a
// rounding tie.
std::string HalfTheSmallestSubnormal() {
  // digits holds 5^i, least significant first; each pass multiplies every digit by 5 and carries
  // upward.
  std::vector<int> digits = {1};  // least significant first
  for (int i = 0; i < 1075; ++i) {
    int carry = 0;
    for (int& d : digits) {
      const int product = d * 5 + carry;
      d = product % 10;
      carry = product / 10;
    }
    // Carry left beyond the top digit becomes new high digits, one per pass of this loop.
    for (; carry > 0; carry /= 10) digits.push_back(carry % 10);
  }
  // Leading zeros fill the places before the first significant digit, so the last digit sits
  // exactly 1075 places after the point.
  std::string text = "0." + std::string(1075 - digits.size(), '0');
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) text += static_cast<char>('0' + *d);
  return text;
}

// Tokens that run beyond their window are read through it piece by piece:
// the value is the one the whole token gives, and a token rejected as out of
// range is consumed (one within the window is left unread, as ever).
TEST(FieldScanner, LongIntegerTokens) {
  using enum FieldStatus;
  const std::string zeros(100, '0');
  // The cases bracket the window: 63 zeros and a 7 make 64 characters that are read through and
  // convert; a 1 with 63 zeros is rejected and consumed up to the comma, while a 1 with 62 zeros
  // is rejected but left unread whole.
  const IntCase cases[] = {
      {zeros + "42,", converted, 42, ","},
      {"-" + zeros + "2147483648;", converted, std::numeric_limits<std::int32_t>::min(), ";"},
      {"+" + zeros + "0", converted, 0, ""},
      {std::string(63, '0') + "7,", converted, 7, ","},  // 64 characters: read through
      {zeros + "2147483648;", out_of_range, 0, ";"},
      {"-" + std::string(100, '9') + "x", out_of_range, 0, "x"},
      {"1" + std::string(63, '0') + ",", out_of_range, 0, ","},
      {"1" + std::string(62, '0') + ",", out_of_range, 0, "1" + std::string(62, '0') + ","},
  };
  for (const auto& c : cases) {
    ExpectOnEveryPath(c.text, c.status, c.value, c.rest,
                      [](TextReader& reader) { return ReadInt(reader); });
  }
}

TEST(FieldScanner, LongRealTokens) {
  const std::string zeros(100, '0');
  // 1 plus 2^-53, exactly halfway between 1 and the next double above it: trailing zeros keep the
  // tie, and a final 1 breaks it upward.
  const std::string tie_above_one = "1.00000000000000011102230246251565404236316680908203125";
  const std::string tie_below_smallest = HalfTheSmallestSubnormal();
  // The token, then what follows it.
  const std::pair<std::string, std::string> cases[] = {
      {"0." + zeros + "1e101", ","},
      {"-1" + zeros + "e-100", ";"},
      {"." + std::string(100, '7') + "e5", ","},
      {"1" + zeros, "e;"},  // an exponent mark without digits ends the token before it
      {"1" + zeros, "e+"},
      {"-0." + zeros, ";"},
      {"1e-" + zeros + "5", ","},
      {"1e-" + std::string(100, '9'), ","},                 // far below: 0
      {tie_above_one + std::string(1000, '0'), ","},        // a tie: to even
      {tie_above_one + std::string(1000, '0') + "1", ","},  // just above the tie
      {tie_below_smallest, ","},
      {tie_below_smallest + "1", ","},
      {tie_below_smallest + std::string(200, '0') + "1", ","},
      {"-" + tie_below_smallest + std::string(900, '0'), ","},
      {"1" + std::string(400, '0'), ","},  // beyond the largest double
      {"1e" + std::string(100, '9'), ";"},
      {"-" + std::string(309, '9') + ".5", ","},
  };
  for (const auto& [token, rest] : cases) {
    // strtod gives the expected value, and an infinite result marks the cases that must be
    // out_of_range.
    const double expected = std::strtod(token.c_str(), nullptr);
    const bool overflow = std::isinf(expected);
    ExpectOnEveryPath(token + rest, overflow ? FieldStatus::out_of_range : FieldStatus::converted,
                      expected, rest, [](TextReader& reader) { return ReadReal(reader); });
  }
}

// Random long tokens against strtod, and against the core converting the
// whole token at once.
TEST(FieldScanner, LongRealTokensRoundLikeStrtod) {
  std::mt19937_64 random(20250101);
  auto digits = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  for (int i = 0; i < 300; ++i) {
    std::string token = random() % 2 ? "-" : "";
    // Up to 49 leading zeros and 1199 whole digits, a point, up to 399 zeros and 599 fraction
    // digits, and sometimes an exponent from -700 to 699.
    token += std::string(random() % 50, '0') + digits(random() % 1200);
    token += "." + std::string(random() % 400, '0') + digits(random() % 600);
    if (random() % 2) token += "e" + std::to_string(static_cast<int>(random() % 1400) - 700);
    // Only tokens at least kKeptTokenLength long are compared.
    if (token.size() < kKeptTokenLength) continue;
    const double expected = std::strtod(token.c_str(), nullptr);
    const auto read = ReadReal(token + ",");
    // ParseRealField converts the whole token in one call, its range marked as ending the input;
    // the blockwise read must match it bit for bit.
    const RealParse whole =
        ParseRealField(token.data(), token.data() + token.size(), RangeEnd::ends_input);
    // Overflow must be out_of_range both ways.
    if (std::isinf(expected)) {
      EXPECT_STREQ(Name(read.status), "out_of_range") << token;
      EXPECT_EQ(whole.status, ParseStatus::out_of_range) << token;
      continue;
    }
    EXPECT_STREQ(Name(read.status), "converted") << token;
    EXPECT_EQ(Bits(read.value), Bits(expected)) << token;
    EXPECT_EQ(Bits(read.value), Bits(whole.value)) << token;
    EXPECT_EQ(read.rest, ",") << token;
  }
}

TEST(FieldScanner, TextUpToAStopCharacter) {
  struct Case {
    std::string text;
    std::size_t length;
    bool stopped;
    std::string kept;
    std::string rest;
  };
  // Three blocks of K's check that the length counts on past the buffer while only four characters
  // are kept.
  const std::string long_text = std::string(3 * kBlock, 'K');
  // length counts the characters before the stop, a CRLF counting as one; at most the first four
  // are kept; the stop character itself is consumed, so the rest starts after it.
  const Case cases[] = {
      {"COIL,3", 4, true, "COIL", "3"},
      {",3", 0, true, "", "3"},
      {"AB\r\nC,", 4, true, "AB\nC", ""},
      {"COILS,", 5, true, "COIL", ""},
      {"abc", 3, false, "abc", ""},
      {"", 0, false, "", ""},
      {long_text + ",x", long_text.size(), true, "KKKK", "x"},
      {long_text, long_text.size(), false, "KKKK", ""},
  };
  for (const auto& c : cases) {
    // Blocks of 1, 3 and the default size each split the text at different places.
    for (const std::size_t block : {std::size_t{1}, std::size_t{3}, kBlock}) {
      TextReader reader(std::string_view(c.text), "f.csv", block);
      char kept[4];
      const TextUpTo text = ScanTextUpTo(reader, ',', kept);
      const std::string label = c.text.substr(0, 10) + " in blocks of " + std::to_string(block);
      EXPECT_EQ(text.length, c.length) << label;
      EXPECT_EQ(text.stopped, c.stopped) << label;
      // kept holds four bytes, so only min(length, 4) of them are compared, however long the text.
      EXPECT_EQ(std::string(kept, std::min(text.length, sizeof kept)), c.kept) << label;
      EXPECT_EQ(ReadAll(reader), c.rest) << label;
    }
  }
}

}  // namespace
}  // namespace sheet
