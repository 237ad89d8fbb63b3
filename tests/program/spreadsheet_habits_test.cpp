// Sheets saved the way spreadsheets often save them: the failure stays where
// and what it was (exit status 1, the same place), and its message adds the
// habit behind it and what to do. A Gmsh geometry given to sheetmesh says to
// mesh it first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// The three bytes of a UTF-8 byte order mark, put before the whole Prop.csv so that its first
// field reads as "\xef\xbb\xbf5" instead of the row count 5.
const std::string kByteOrderMark = "\xEF\xBB\xBF";
// The advice shared by the three padded cases: each of their expected messages is the parser's own
// failure followed by ": " and this text.
const std::string kPadded =
    "the row ends in empty cells, as a spreadsheet pads every row to the widest: delete the cells "
    "after each row's last value (or the empty columns) before saving";

// Takes the text by value and changes every `from` to `to`, so the line breaks stay. With ','
// turned to ';', no row ever finds its separator, and the parser fails at the end of the file
// (Ana.csv:13:1, Prop.csv:32:1).
std::string AllReplaced(std::string text, char from, char to) {
  for (char& c : text) c = c == from ? to : c;
  return text;
}

// One parameter of the SpreadsheetHabit suite. `name` becomes the test's name through the lambda
// given to INSTANTIATE_TEST_SUITE_P, so it must be unique and fit for a test name.
struct HabitCase {
  const char* name;
  std::string file;      // the sheet changed
  std::string contents;  // its contents
  std::string message;   // after "sheetprep: "
};

// Each case starts from the unchanged model inputs and alters one sheet. Each Replaced pattern
// must occur in the model input, or the sheet may reach sheetprep unchanged.
std::vector<HabitCase> Cases() {
  const std::string ana = ModelInput("Ana.csv");
  const std::string prop = ModelInput("Prop.csv");
  return {
      {"MaterialSheetWithByteOrderMark", "Prop.csv", kByteOrderMark + prop,
       "Prop.csv:1:1: expected the number of material rows, found \"\\xef\\xbb\\xbf5\": the file "
       "begins with a UTF-8 byte order mark: save the sheet as CSV without a byte order mark "
       "(\"CSV\", not \"CSV UTF-8\")"},
      {"AnalysisSheetWithSemicolons", "Ana.csv", AllReplaced(ana, ',', ';'),
       "Ana.csv:13:1: expected the ',' that ends the kind of region row 1, found end of file: the "
       "fields are separated by ';', as spreadsheets set up for a decimal comma save them: save "
       "the sheet as CSV with ',' between fields and '.' as the decimal point"},
      {"MaterialSheetWithSemicolons", "Prop.csv", AllReplaced(prop, ',', ';'),
       "Prop.csv:32:1: expected the ',' that ends the name of material row 1, found end of file: "
       "the fields are separated by ';', as spreadsheets set up for a decimal comma save them: "
       "save the sheet as CSV with ',' between fields and '.' as the decimal point"},
      {"PaddedRowCount", "Ana.csv", Replaced(ana, "\r\n6\r\n", "\r\n6,,,,,\r\n"),
       "Ana.csv:3:2: expected the region number of region row 1, found \",\": " + kPadded},
      {"PaddedRegionRow", "Ana.csv", Replaced(ana, "1,AIR,1,1\r\n", "1,AIR,1,1,,\r\n"),
       "Ana.csv:4:11: expected the region number of region row 2, found \",\": " + kPadded},
      {"PaddedPointLine", "Prop.csv", Replaced(prop, "1,0,0\r\n2,1000000", "1,0,0,,\r\n2,1000000"),
       "Prop.csv:3:7: expected the point index of material 1 (point 2 of 2), found \",\": " +
           kPadded},
  };
}

class SpreadsheetHabit : public ::testing::TestWithParam<HabitCase> {};

// The altered sheet is written after WriteModelInputs, so it overwrites the good copy of that file
// while the other inputs stay as given.
TEST_P(SpreadsheetHabit, FailureSaysWhatToDo) {
  TempDir dir;
  WriteModelInputs(dir);
  dir.Write(GetParam().file, GetParam().contents);
  // With -v, the failure message goes to standard error as "sheetprep: " followed by the case's
  // message and a newline.
  const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, "sheetprep: " + GetParam().message + "\n");
  // Without -v the run is the same failure, and says nothing.
  TempDir quiet;
  WriteModelInputs(quiet);
  quiet.Write(GetParam().file, GetParam().contents);
  const RunResult plain = RunIn(quiet.path(), SHEETPREP_PATH);
  EXPECT_EQ(plain.exit_status, 1);
  EXPECT_EQ(plain.standard_error, "");
  // Both runs must leave the same set of files, so -v changes only what is printed.
  EXPECT_EQ(quiet.List(), dir.List());
}

INSTANTIATE_TEST_SUITE_P(Sheets, SpreadsheetHabit, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure that shows no habit keeps its message as it was.
TEST(SpreadsheetHabit, OtherFailuresKeepTheirMessage) {
  TempDir dir;
  WriteModelInputs(dir);
  dir.Write("Ana.csv", Replaced(ModelInput("Ana.csv"), "1,AIR,1,1", "1,AIR,x,1"));
  const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error,
            "sheetprep: Ana.csv:4:7: expected the first material number of region row 1, found "
            "\"x\"\n");
}

TEST(SpreadsheetHabit, SheetmeshGivenAGeometrySaysToMeshItFirst) {
  TempDir dir;
  dir.Write("device.geo", ReadFile(std::string(EXAMPLES_DIR) + "/gmsh/device.geo"));
  // Only the .geo file is in the directory, so the message can only come from recognising the
  // file's content as a geometry.
  const RunResult run = RunIn(dir.path(), SHEETMESH_PATH, {"-v", "device.geo"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error,
            "sheetmesh: device.geo: a Gmsh geometry, not a mesh: mesh it with Gmsh first (gmsh -2 "
            "device.geo writes the .msh file beside it) and give sheetmesh that .msh file\n");
  // sheetmesh writes nothing when it refuses a geometry, so the directory holds only the file it
  // was given.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"device.geo"});
}

}  // namespace
}  // namespace sheet::testing
