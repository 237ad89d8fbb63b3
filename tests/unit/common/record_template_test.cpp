// WriteRecord: each conversion of the output templates, literal text, and
// every line end as CR LF. (Templates it refuses: output_template_test.cpp
// and tests/compile.)
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/output_file.h"
#include "common/record_template.h"

namespace sheet {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// One record written through a template, with the template's text.
struct Written {
  std::string_view output_template;
  std::string bytes;
};

template <OutputTemplate output_template, typename... Values>
Written Write(const Values&... values) {
  std::string sink;
  OutputFile out(&sink, "out.txt");
  WriteRecord<output_template>(out, values...);
  out.Close();
  return {std::string_view(output_template.text, sizeof output_template.text - 1), sink};
}

struct Case {
  Written written;
  std::string_view expected;
};

template <std::size_t N>
void ExpectWritten(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    EXPECT_EQ(c.written.bytes, c.expected) << "template \"" << c.written.output_template << '"';
  }
}

TEST(RecordTemplate, RecordsOfTheSolverFiles) {
  const Case cases[] = {
      {Write<"%8d 0 % 1.7E % 1.7E % 1.7E\n">(12, 0.5, -2.0, 0.0),
       "      12 0  5.0000000E-001 -2.0000000E+000  0.0000000E+000\r\n"},
      {Write<"%10d%9d%9d%9d%9d\n">(0, 0, 0, 0, 0),
       "         0        0        0        0        0\r\n"},
      {Write<"%d%2d%2d\n">(1, 1, 0), "1 1 0\r\n"},
      {Write<"%5d\n % 1.5E\n">(3, -1.140625), "    3\r\n -1.14063E+000\r\n"},
      {Write<"%5d %1.1E %1.1lf\n">(7, 0.0, 0.25), "    7 0.0E+000 0.3\r\n"},
      {Write<"0.0 0.0 0.0\n0.0 0.0 1.0\n">(), "0.0 0.0 0.0\r\n0.0 0.0 1.0\r\n"},
      {Write<"% 1.5E,% 1.5E\n">(kInf, 1.0), " INF, 1.00000E+000\r\n"},
  };
  ExpectWritten(cases);
}

TEST(RecordTemplate, IntegersAreNeverCut) {
  const Case cases[] = {
      {Write<"%5d|%2d|%d\n">(123456, -2147483647 - 1, 0), "123456|-2147483648|0\r\n"},
      {Write<"%3d">(-5L), " -5"},
      {Write<"%12d">(1234567890123LL), "1234567890123"},
      {Write<"%d">(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Write<"%d">(std::uint32_t{4000000000}), "4000000000"},
      {Write<"%20d">(short{-7}), "                  -7"},
  };
  ExpectWritten(cases);
}

// The blank flag puts a blank before a value that is not negative, and the
// blank counts toward the width, as in the C conversions.
TEST(RecordTemplate, BlankFlagBeforeNonNegativeValues) {
  const Case cases[] = {
      {Write<"% d|% d|% d">(3, 0, -3), " 3| 0|-3"},
      {Write<"% 5d|% 5d|% 1d">(3, -3, 3), "    3|   -3| 3"},
      {Write<"% 1.5E|% 1.5E|% 1.5E">(1.0, -1.0, -0.0), " 1.00000E+000|-1.00000E+000|-0.00000E+000"},
      {Write<"% 1.5E|% 1.5E">(kNan, -kInf), " NAN|-INF"},
      {Write<"% 1.1lf|% 1.1lf|% 6.1lf">(2.25, -2.25, 2.25), " 2.3|-2.3|   2.3"},
      {Write<"% 1.1lf|% 1.1lf|% 1.1lf">(kNan, kInf, -0.0), " nan| inf|-0.0"},
  };
  ExpectWritten(cases);
}

TEST(RecordTemplate, RealsWiderThanTheirWidthArePadded) {
  const Case cases[] = {
      {Write<"%14.5E">(1.0), "  1.00000E+000"},
      {Write<"% 14.5E">(-1.0), " -1.00000E+000"},
      {Write<"%6.1lf|%6.1f">(2.25, -2.25), "   2.3|  -2.3"},
      {Write<"%1.20E">(0.1), "1.00000000000000010000E-001"},  // past 17 digits: zeros
      {Write<"%.1E|%1.0E|%1.0lf">(2.5, 2.5, 2.5), "2.5E+000|3E+000|3"},
      {Write<"%1.1lf">(-kInf), "-inf"},
  };
  ExpectWritten(cases);
}

TEST(RecordTemplate, TextIsCopiedWithItsLineEndsAsCrLf) {
  const std::string title = "Model B";
  const Case cases[] = {
      {Write<"%s\n">("Model A,,,"), "Model A,,,\r\n"},
      // A title from a line read carries its line end.
      {Write<"TITL\n%sGVAL\n">(std::string_view("Model A\n")), "TITL\r\nModel A\r\nGVAL\r\n"},
      {Write<"%s">("a\rb"), "a\rb"},  // a lone CR stays one
      {Write<"[%s]">(""), "[]"},
      {Write<"%s\n%5d\n">(title, 3), "Model B\r\n    3\r\n"},
      {Write<"a\rb\n\n">(), "a\rb\r\n\r\n"},
  };
  ExpectWritten(cases);
}

// Far more records than the 1 MiB buffer holds, text values among them:
// nothing lost or doubled at the buffer's end.
TEST(RecordTemplate, ManyRecordsThroughTheBuffer) {
  std::string sink;
  std::string expected;
  OutputFile out(&sink, "out.txt");
  for (int i = 0; i < 120000; ++i) {
    WriteRecord<"%8d % 1.5E,%s\n">(out, i, i % 2 ? 0.5 : -2.0, "TEXT");
    const std::string number = std::to_string(i);
    expected += std::string(8 - number.size(), ' ') + number +
                (i % 2 ? "  5.00000E-001" : " -2.00000E+000") + ",TEXT\r\n";
  }
  out.Close();
  ASSERT_GT(expected.size(), 2 * OutputFile::kBufferSize);
  EXPECT_EQ(sink.size(), expected.size());
  EXPECT_TRUE(sink == expected);
}

}  // namespace
}  // namespace sheet
