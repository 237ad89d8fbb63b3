// Model_sweep.csv read back from memory: the header split into names and
// units, the rows into numbers with empty fields as missing values, and each
// kind of bad table failing at its place with its message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/fatal_exit.h"
#include "common/text_source.h"
#include "formats/sweep_results.h"

namespace sheet {
namespace {

// Reads the text from memory as Model_sweep.csv. Failures throw RunFailure with the place and the
// message.
SweepResults Read(const std::string& text) {
  return ReadSweepResults(TextSource::Memory("Model_sweep.csv", text));
}

// Returns the message, or "read" when the table reads without one.
std::string Failure(const std::string& text) {
  try {
    Read(text);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "read";
}

// A heading is split into a name and the unit in its final parentheses. The `column` field is the
// 1-based place of the heading in the header line: "point," takes 6 characters, so "angle (deg)"
// starts at 7. Find matches the name alone and gives the column's index. Heading puts the unit
// back.
TEST(SweepResults, ReadsTheTableSheetsolveWrites) {
  const SweepResults table = Read(
      "point,angle (deg),current A (A),torque by the band (N m/m),torque by virtual work (N "
      "m/m),flux linkage A (Wb/m)\r\n"
      "1,0,10,,-0.5,1.25e-3\r\n"
      "2,7.5,10,,0.25,2e-3\r\n");
  ASSERT_EQ(table.columns.size(), 6u);
  EXPECT_EQ(table.columns[0].name, "point");
  EXPECT_EQ(table.columns[0].unit, "");
  EXPECT_EQ(table.columns[3].name, "torque by the band");
  EXPECT_EQ(table.columns[3].unit, "N m/m");
  EXPECT_EQ(table.columns[1].column, 7);
  EXPECT_EQ(table.Heading(5), "flux linkage A (Wb/m)");
  EXPECT_EQ(table.Heading(0), "point");
  EXPECT_EQ(table.Find("flux linkage A"), 5u);
  EXPECT_FALSE(table.Find("flux linkage A (Wb/m)")) << "found by the name without its unit";
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].line, 3);
  EXPECT_EQ(table.rows[1].values[1], 7.5);
  EXPECT_EQ(table.rows[0].values[5], 1.25e-3);
  EXPECT_TRUE(std::isnan(table.rows[0].values[3])) << "an empty field has no value";
  // Angle goes 0 then 7.5, so it varies. The current is 10 both times, so it does not. Column 3
  // has only empty fields (NaN), and that counts as not varying.
  EXPECT_TRUE(table.Varies(1));
  EXPECT_FALSE(table.Varies(2));
  EXPECT_FALSE(table.Varies(3)) << "no values do not vary";
}

// A unit is split off only when the heading ends in parentheses that follow a name. "(A)" on its
// own stays a name, and text after the parentheses leaves the unit empty. Earlier parentheses stay
// in the name.
TEST(SweepResults, SplitsAHeadingAtItsLastParentheses) {
  struct Case {
    const char* heading;
    const char* name;
    const char* unit;
  };
  const Case cases[] = {
      {"energy (J/m)", "energy", "J/m"},
      {"current phase (a) (A)", "current phase (a)", "A"},
      {"point", "point", ""},
      {"(A)", "(A)", ""},
      {"torque (N m/m) extra", "torque (N m/m) extra", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const SweepResultsColumn column = SplitHeading(c.heading);
    EXPECT_EQ(column.name, c.name);
    EXPECT_EQ(column.unit, c.unit);
  }
}

// Fields missing from the end of a row read as NaN, like empty fields.
TEST(SweepResults, AShortRowLacksItsLastValues) {
  const SweepResults table = Read("point,angle (deg),energy (J/m)\n1,5\n");
  EXPECT_EQ(table.rows[0].values[1], 5.0);
  EXPECT_TRUE(std::isnan(table.rows[0].values[2]));
}

TEST(SweepResults, FailsAtThePlaceOfTheFault) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  // Leading blanks are allowed before a number. In "2,5, 3,5x", " 3" is the energy and "5x" is a
  // fourth field, refused at column 8 as extra. In "2,5,  lots" the place, 7, is that of the first
  // letter after the blanks. 1e999 overflows a double and is refused as not a number.
  const Case cases[] = {
      {"empty", "",
       "Model_sweep.csv:1:1: the table is empty: expected the header of a sweep's results, then "
       "a row for each point"},
      {"not a results table", "angle,A\r\n0,1\r\n",
       "Model_sweep.csv:1:1: expected the header of a sweep's results, \"point,angle (deg),...\", "
       "found \"angle\""},
      {"no rows", "point,angle (deg)\r\n\r\n",
       "Model_sweep.csv:3:1: the table has no points: sheetsolve --sweep writes a row for each "
       "point after the header"},
      {"not a number", "point,angle (deg),energy (J/m)\r\n1,0,2\r\n2,5, 3,5x\r\n",
       "Model_sweep.csv:3:8: the row has more values than the header has columns: found \"5x\""},
      {"a word", "point,angle (deg),energy (J/m)\r\n1,0,2\r\n2,5,  lots\r\n",
       "Model_sweep.csv:3:7: expected a number in column \"energy\", found \"lots\""},
      {"not finite", "point,angle (deg)\r\n1,1e999\r\n",
       "Model_sweep.csv:2:3: expected a number in column \"angle\", found \"1e999\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Failure(c.text), c.message);
  }
}

}  // namespace
}  // namespace sheet
