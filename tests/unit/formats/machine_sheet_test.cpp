// Machine.csv and a sweep table read from memory: what a spreadsheet saves
// reads as the rows it means, and each kind of bad row fails at its place
// with its message.
#include <gtest/gtest.h>

#include <string>

#include "common/fatal_exit.h"
#include "common/text_source.h"
#include "formats/machine_sheet.h"
#include "formats/sweep_table.h"

namespace sheet {
namespace {

// Reads from memory under the name "Machine.csv", which every failure message below begins with.
MachineSheet ReadMachine(const std::string& text) {
  return ReadMachineSheet(TextSource::Memory("Machine.csv", text));
}

// The same for a sweep table, named "Sweep.csv" in its messages.
SweepTable ReadSweep(const std::string& text) {
  return ReadSweepTable(TextSource::Memory("Sweep.csv", text));
}

// Takes the reader as a parameter so both kinds of sheet share one catcher; returns "read" when
// nothing was thrown, which then differs from any expected message.
template <typename Read>
std::string Failure(Read read, const std::string& text) {
  try {
    read(text);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "read";
}

// The header line is skipped, blanks around fields are trimmed, empty trailing fields and a line
// of commas alone are passed over, and the last line's CRLF is read as a line end.
TEST(MachineSheet, ReadsWhatASpreadsheetSaves) {
  const MachineSheet sheet = ReadMachine(
      "what,values,,,\r\n"
      " band , 4 ,,,\r\n"
      "moving,1,3,,\r\n"
      "moving,6\r\n"
      ",,,,\r\n"
      "magnet,6,1,,\r\n"
      "magnet,7,-3\r\n"
      "winding,\"phase A\",12.5\r\n"
      "coil,phase A,10,20,go\r\n"
      "coil,phase A,13,20.5,return\r\n");
  EXPECT_TRUE(sheet.has_band);
  EXPECT_EQ(sheet.band.number, 4);
  EXPECT_EQ(sheet.band.at.line, 2);
  // The band's position is that of its number, not of the row: in " band , 4 ,,,", the '4' stands
  // at column 9 after the blank that follows the comma.
  EXPECT_EQ(sheet.band.at.column, 9);
  // "moving" rows add up: "moving,1,3" gives two regions and "moving,6" one, three in all, in the
  // order read.
  ASSERT_EQ(sheet.moving.size(), 3u);
  EXPECT_EQ(sheet.moving[2].number, 6);
  ASSERT_EQ(sheet.magnets.size(), 2u);
  EXPECT_EQ(sheet.magnets[0].turns, 1);
  // A magnet's turns may be negative.
  EXPECT_EQ(sheet.magnets[1].turns, -3);
  ASSERT_EQ(sheet.windings.size(), 1u);
  // The name is read without its quotes, which is why the coil rows that name it unquoted still
  // find this winding.
  EXPECT_EQ(sheet.windings[0].name, "phase A");
  EXPECT_EQ(sheet.windings[0].current, 12.5);
  ASSERT_EQ(sheet.windings[0].sides.size(), 2u);
  EXPECT_EQ(sheet.windings[0].sides[0].region.number, 10);
  // "go" gives sign 1 and "return" gives -1; the turns need not be whole, as 20.5 shows.
  EXPECT_EQ(sheet.windings[0].sides[0].sign, 1);
  EXPECT_EQ(sheet.windings[0].sides[1].turns, 20.5);
  EXPECT_EQ(sheet.windings[0].sides[1].sign, -1);
}

// Each case is a sheet with one fault and the start of the message it must fail with.
TEST(MachineSheet, NamesWhatIsWrong) {
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"an empty file", "",
       "Machine.csv:1:1: the sheet is empty: expected a header line, then rows"},
      {"a misspelt keyword", "h\nbnad,4\n",
       "Machine.csv:2:1: unknown row \"bnad\": did you mean \"band\"?"},
      {"a keyword far from any", "h\nrotor,4\n",
       "Machine.csv:2:1: unknown row \"rotor\": expected band, moving, magnet, winding or coil"},
      {"a band without its region", "h\nband\n",
       "Machine.csv:2:5: \"band\" needs a region number: found none"},
      {"a band that is no number", "h\nband,gap\n",
       "Machine.csv:2:6: expected a region number (a region row of Ana.csv, from 1), found "
       "\"gap\""},
      {"two bands", "h\nband,4\nband,5\n",
       "Machine.csv:3:1: the band has a row already, at line 2: a machine has one air-gap band"},
      {"a band of two regions", "h\nband,4,5\n",
       "Machine.csv:2:8: \"band\" takes one region, found a further field \"5\""},
      {"a region moving twice", "h\nmoving,1,3\nmoving,3\n",
       "Machine.csv:3:8: region 3 is named as moving already, at line 2"},
      {"a magnet's turns not whole", "h\nmagnet,6,1.5\n",
       "Machine.csv:2:10: expected how many times the direction turns with the polar angle, a "
       "whole number from -1000 to 1000 (0 parallel, 1 radial), found \"1.5\""},
      {"a magnet twice", "h\nmagnet,6,1\nmagnet,6,0\n",
       "Machine.csv:3:8: magnet region 6 has a row already, at line 2"},
      {"a winding without current", "h\nwinding,A\n",
       "Machine.csv:2:10: \"winding\" needs the winding's current in A: found none"},
      {"a winding twice", "h\nwinding,A,1\nwinding,A,2\n",
       "Machine.csv:3:9: winding \"A\" has a row already, at line 2"},
      {"a coil of no winding", "h\nwinding,A,1\ncoil,a,10,20,go\n",
       "Machine.csv:3:6: no winding \"a\" has a row above this one: did you mean \"A\"?"},
      {"a coil side twice", "h\nwinding,A,1\nwinding,B,1\ncoil,A,10,20,go\ncoil,B,10,20,go\n",
       "Machine.csv:5:8: region 10 is a coil side already, of winding \"A\" at line 4"},
      {"no turns", "h\nwinding,A,1\ncoil,A,10,0,go\n",
       "Machine.csv:3:11: expected the coil's turns, a number above 0, found \"0\""},
      {"neither go nor return", "h\nwinding,A,1\ncoil,A,10,20,+\n",
       "Machine.csv:3:14: expected go (the current along +z) or return (along -z), found \"+\""},
      {"a current that is no number", "h\nwinding,A,8OO\n",
       "Machine.csv:2:11: expected the winding's current in A, a number, found \"8OO\""},
      {"semicolons", "what;values\nband;4\n",
       "Machine.csv:2:1: unknown row \"band;4\": did you mean \"band\"?: the fields are "
       "separated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string failure = Failure(ReadMachine, c.text);
    // Only the first reason.size() characters are compared, so a message may go on past the
    // expected text, as the semicolon case's message does; a message shorter than the reason comes
    // back whole and so differs.
    EXPECT_EQ(failure.substr(0, c.reason.size()), c.reason);
  }
}

// "angle" heads the first column and each further header names a winding, so two columns are kept;
// the line of commas alone gives no point, and the empty fields after 1e-3 are passed over.
TEST(SweepTable, ReadsAnglesAndCurrents) {
  const SweepTable table = ReadSweep("angle,A,B\r\n0,1,-0.5\r\n 7.5 ,2,1e-3,,\r\n,,\r\n");
  ASSERT_EQ(table.columns.size(), 2u);
  EXPECT_EQ(table.columns[1].winding, "B");
  // Column 9 is where "B" begins in "angle,A,B", counting from 1.
  EXPECT_EQ(table.columns[1].at.column, 9);
  ASSERT_EQ(table.points.size(), 2u);
  // A point keeps the line it was read from.
  EXPECT_EQ(table.points[1].line, 3);
  EXPECT_EQ(table.points[1].angle, 7.5);
  EXPECT_EQ(table.points[1].currents[1], 1e-3);
}

TEST(SweepTable, NamesWhatIsWrong) {
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"an empty file", "",
       "Sweep.csv:1:1: the table is empty: expected the header \"angle\" and the windings' "
       "names, then a row for each point"},
      {"no angle column", "A,B\n1,2\n",
       "Sweep.csv:1:1: expected the header \"angle\" first, then the windings' names, found \"A\""},
      {"a column twice", "angle,A,A\n",
       "Sweep.csv:1:9: winding \"A\" has a column already, column 7"},
      {"a column without a name", "angle,,A\n",
       "Sweep.csv:1:7: column 2 has no name: expected a winding's name"},
      {"no points", "angle,A\n",
       "Sweep.csv:2:1: the table has no points: expected a row for "
       "each point after the header"},
      {"a short row", "angle,A\n0,1\n5\n",
       "Sweep.csv:3:2: the row ends before the current of winding \"A\": expected a value in "
       "every column"},
      {"a long row", "angle,A\n0,1,2\n",
       "Sweep.csv:2:5: the row has more values than the header has columns: found \"2\""},
      {"a typo", "angle,A\n0,8OO\n",
       "Sweep.csv:2:3: expected the current of winding \"A\", a number, found \"8OO\""},
      {"an infinite angle", "angle\ninf\n",
       "Sweep.csv:2:1: expected the angle in degrees, a number, found \"inf\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compared by prefix, as the machine sheet's cases are.
    const std::string failure = Failure(ReadSweep, c.text);
    EXPECT_EQ(failure.substr(0, c.reason.size()), c.reason);
  }
}

}  // namespace
}  // namespace sheet
