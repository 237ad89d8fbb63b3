// The readers of options' values: each takes the whole text or refuses it.
#include "common/option_values.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace sheet {
namespace {

// CommaParts splits at every comma, so n commas give n + 1 parts: ",2," gives an empty part, "2"
// and another empty part, and an empty text gives one empty part rather than none.
TEST(OptionValues, CommaPartsKeepEmptyParts) {
  using Parts = std::vector<std::string_view>;
  EXPECT_EQ(CommaParts("2,5"), (Parts{"2", "5"}));
  EXPECT_EQ(CommaParts("2,,5"), (Parts{"2", "", "5"}));
  EXPECT_EQ(CommaParts(",2,"), (Parts{"", "2", ""}));
  EXPECT_EQ(CommaParts(""), (Parts{""}));
}

TEST(OptionValues, NumbersAreTakenWholeOrRefused) {
  struct Case {
    std::string_view text;
    bool real, whole;
  };
  // Each case says whether ParseFiniteReal and ParseWholeNumber accept the whole text. Both refuse
  // a leading '+', any space, "inf", "nan" and a real overflow such as "1e999". "99999999999" is a
  // finite real but overflows the 32-bit whole number.
  const Case cases[] = {
      {"12", true, true},    {"0", true, true},
      {"-3", true, false},   {"1.5", true, false},
      {"1e3", true, false},  {"+3", false, false},
      {"", false, false},    {" 3", false, false},
      {"3 ", false, false},  {"inf", false, false},
      {"nan", false, false}, {"1e999", false, false},
      {"x", false, false},   {"99999999999", true, false},
  };
  for (const Case& c : cases) {
    double real = 0;
    std::int32_t whole = 0;
    EXPECT_EQ(ParseFiniteReal(c.text, real), c.real) << "\"" << c.text << "\"";
    EXPECT_EQ(ParseWholeNumber(c.text, whole), c.whole) << "\"" << c.text << "\"";
  }
  double real = 0;
  ASSERT_TRUE(ParseFiniteReal("-2.5e-3", real));
  EXPECT_EQ(real, -2.5e-3);
  std::int32_t whole = 0;
  // 2147483647 is the largest std::int32_t, so the whole-number range is accepted right up to its
  // limit.
  ASSERT_TRUE(ParseWholeNumber("2147483647", whole));
  EXPECT_EQ(whole, 2147483647);
}

}  // namespace
}  // namespace sheet
