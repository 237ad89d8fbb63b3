// Bnd.csv read from memory: what a spreadsheet saves reads as the rows it
// means, and each kind of bad row fails at its place with its message.
#include <gtest/gtest.h>

#include <string>

#include "common/fatal_exit.h"
#include "common/text_source.h"
#include "formats/boundary_sheet.h"

namespace sheet {
namespace {

// Wraps the text in an in-memory source named "Bnd.csv", so every failure message starts with that
// name and the line and column where reading stopped, as the cases below expect.
BoundarySheet Read(const std::string& text) {
  return ReadBoundarySheet(TextSource::Memory("Bnd.csv", text));
}

// Returns what a RunFailure says, or "read" when the sheet reads without throwing; a case that
// expects a failure then fails its comparison showing "read". Only RunFailure is caught, so any
// other exception escapes and fails the test.
std::string Failure(const std::string& text) {
  try {
    Read(text);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "read";
}

// A sheet as a spreadsheet saves it: CRLF line ends, a header line, blanks around fields, a line
// of commas only, a quoted field holding a comma and doubled quotes, and a last line with no line
// end.
TEST(BoundarySheet, ReadsWhatASpreadsheetSaves) {
  const BoundarySheet sheet = Read(
      "Curve,Condition,Values,,\r\n"
      " outer , zero ,,,\r\n"
      ",,,,\r\n"
      "top,prescribed,1e-3, -0.5 ,2\r\n"
      "\"left, upper\",anti-periodic,\"right \"\"b\"\"\"\r\n"
      "rim,open,3\r\n"
      "sym,free");
  // Six lines follow the header, but the line of commas alone gives no row, so five remain.
  ASSERT_EQ(sheet.rows.size(), 5u);
  EXPECT_EQ(sheet.rows[0].curve, "outer");
  EXPECT_EQ(sheet.rows[0].condition, BoundaryCondition::zero);
  // Positions count from 1 and point past the leading blank: in " outer ", column 2 is the 'o'.
  EXPECT_EQ(sheet.rows[0].curve_at.line, 2);
  EXPECT_EQ(sheet.rows[0].curve_at.column, 2);
  EXPECT_EQ(sheet.rows[1].condition, BoundaryCondition::prescribed);
  EXPECT_EQ(sheet.rows[1].coefficients[0], 1e-3);
  EXPECT_EQ(sheet.rows[1].coefficients[1], -0.5);
  EXPECT_EQ(sheet.rows[1].coefficients[2], 2);
  // value_at marks the first value: in "top,prescribed,1e-3", "top," takes columns 1 to 4,
  // "prescribed," columns 5 to 15, and '1' stands at 16.
  EXPECT_EQ(sheet.rows[1].value_at.column, 16);
  EXPECT_EQ(sheet.rows[2].curve, "left, upper");
  EXPECT_EQ(sheet.rows[2].condition, BoundaryCondition::anti_periodic);
  // Inside quotes a doubled quote reads as one, and the blank before it is kept, unlike the blanks
  // trimmed around unquoted fields.
  EXPECT_EQ(sheet.rows[2].partner, "right \"b\"");
  EXPECT_EQ(sheet.rows[3].condition, BoundaryCondition::open);
  // The one value of "open" is read as the shell's region number.
  EXPECT_EQ(sheet.rows[3].shell_region, 3);
  EXPECT_EQ(sheet.rows[4].condition, BoundaryCondition::free);
}

// Each case is a sheet with one fault and the whole message it must fail with, or the start of
// that message followed by "...".
TEST(BoundarySheet, NamesWhatIsWrong) {
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"an empty file", "",
       "Bnd.csv:1:1: the sheet is empty: expected a header line, then a row "
       "for each curve"},
      {"a header alone", "Curve,Condition\n",
       "Bnd.csv:2:1: the sheet has no rows: expected a row for each curve after the header line"},
      {"a misspelt condition", "h\nleft,antiperiodic,right\n",
       "Bnd.csv:2:6: unknown condition \"antiperiodic\" for curve \"left\": did you mean "
       "\"anti-periodic\"?"},
      {"a condition far from any", "h\nleft,dirichlet\n",
       "Bnd.csv:2:6: unknown condition \"dirichlet\" for curve \"left\": expected zero, "
       "prescribed, free, periodic, anti-periodic or open"},
      {"capitals", "h\nleft,Zero\n",
       "Bnd.csv:2:6: unknown condition \"Zero\" for curve \"left\": did you mean \"zero\"?"},
      {"no condition", "h\nleft\n",
       "Bnd.csv:2:5: the row of curve \"left\" has no condition: expected zero, prescribed, free, "
       "periodic, anti-periodic or open"},
      {"an empty condition", "h\nleft,,periodic\n",
       "Bnd.csv:2:6: the row of curve \"left\" has no condition: expected zero, prescribed, free, "
       "periodic, anti-periodic or open"},
      {"no curve", "h\n,zero\n", "Bnd.csv:2:1: the row names no curve"},
      {"a curve twice", "h\nouter,zero\nx,free\nouter,free\n",
       "Bnd.csv:4:1: curve \"outer\" has a row already, at line 2"},
      {"too few values", "h\ntop,prescribed,1\n",
       "Bnd.csv:2:17: \"prescribed\" needs three values, A0, A1 and A2 (A = A0 + A1 x + A2 y, x "
       "and y in metres): found 1 of 3"},
      {"a value that is no number", "h\ntop,prescribed,0,x,0\n",
       "Bnd.csv:2:18: expected A1, a number, found \"x\""},
      {"a number with more after it", "h\ntop,prescribed,0,1.5mm,0\n",
       "Bnd.csv:2:18: expected A1, a number, found \"1.5mm\""},
      {"an empty value between", "h\ntop,prescribed,0,,0\n",
       "Bnd.csv:2:18: expected A1, a number, found an empty field"},
      {"a value too many", "h\nouter,zero,0\n",
       "Bnd.csv:2:12: \"zero\" takes no values, found a further field \"0\""},
      {"a tie without its curve", "h\nleft,periodic\n",
       "Bnd.csv:2:14: \"periodic\" needs the name of the curve it is tied to: found 0 of 1"},
      {"a shell region that is no number", "h\nrim,open,air\n",
       "Bnd.csv:2:10: expected the number of the shell's region (a region row of Ana.csv, from "
       "1), found \"air\""},
      {"a shell region of 0", "h\nrim,open,0\n",
       "Bnd.csv:2:10: expected the number of the shell's region (a region row of Ana.csv, from "
       "1), found \"0\""},
      {"an open quote", "h\n\"left,zero\n",
       "Bnd.csv:2:1: the quoted field has no closing quote on its line"},
      {"text after a quote", "h\n\"left\"x,zero\n",
       "Bnd.csv:2:7: expected ',' after the quoted field, found \"x\""},
      {"fields separated by semicolons", "h\nouter;zero\n",
       "Bnd.csv:2:11: the row of curve \"outer;zero\" has no condition: expected zero, "
       "prescribed, free, periodic, anti-periodic or open: ..."},
      {"a line too long", "h\n" + std::string(5000, 'a') + ",zero\n",
       "Bnd.csv:2:4097: the line is longer than 4096 characters: a boundary row is a curve's "
       "name, its condition and at most three values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string failure = Failure(c.text);
    // A reason ending in "..." is compared only up to the dots, so the semicolon case pins the
    // start of its message and lets the rest vary; the size check keeps a reason of three or fewer
    // characters from being cut.
    if (c.reason.size() > 3 && c.reason.ends_with("...")) {
      EXPECT_EQ(failure.substr(0, c.reason.size() - 3), c.reason.substr(0, c.reason.size() - 3));
    } else {
      EXPECT_EQ(failure, c.reason);
    }
  }
}

}  // namespace
}  // namespace sheet
