// sheetsolve against the sheets beside its solver files, at the program's
// edge: solver files older than Ana.csv, Prop.csv or Model.msh refused (a
// sheetprep that failed leaves the earlier ones) unless --ignore-times; a
// refusal of a curve, a magnet or a current naming the sheet's line; the
// warnings of -v of values that solve but are almost always a mistake.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

const std::vector<std::string> kResults = {"at-nresl-struct.tmp", "at-eresl-struct.tmp",
                                           "t-felm-cntr.tmp", "t-felm-vole.tmp",
                                           "Model_summary.csv"};

// The example with one sheet changed, prepared by sheetprep.
void PrepareChanged(const TempDir& dir, const char* sheet, const std::string& from,
                    const std::string& to) {
  WriteModelInputs(dir);
  // An empty sheet name leaves the example's inputs as written. Otherwise `Replaced` swaps `from`
  // for `to` in that one sheet before sheetprep runs.
  if (*sheet != '\0') dir.Write(sheet, Replaced(dir.Read(sheet), from, to));
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH);
  // `ASSERT_EQ` ends only this helper on failure. The calling test goes on with whatever files are
  // in the directory.
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
}

void WriteEarlierResults(const TempDir& dir) {
  for (const std::string& name : kResults) dir.Write(name, "earlier " + name);
}

void ExpectEarlierResults(const TempDir& dir) {
  for (const std::string& name : kResults) EXPECT_EQ(dir.Read(name), "earlier " + name);
}

const std::string kStale =
    "sheetsolve: t-dimension-data.txt: older than Ana.csv beside it: the solver files are left "
    "from an earlier sheetprep run (the model was changed since, or sheetprep failed); run "
    "sheetprep, or give --ignore-times to solve them as they are\n";

// The issue as a user met it: a current typed "8OO" makes sheetprep fail
// before it writes anything, and the solver files of the run before stay.
TEST(SheetsolveSheets, SolverFilesOfAFailedPreparationAreRefused) {
  TempDir dir;
  PrepareChanged(dir, "", "", "");
  // Changing Ana.csv after a prepared run makes it newer than every solver file, which is what the
  // stale check compares.
  dir.Write("Ana.csv", Replaced(dir.Read("Ana.csv"), "1,1,2.5", "1,1,8OO"));
  // This second sheetprep exits 1, so the solver files of the first run stay beside a newer
  // Ana.csv.
  EXPECT_EQ(RunIn(dir.path(), SHEETPREP_PATH).exit_status, 1);
  // The results are seeded after the failed sheetprep, so their "earlier" text shows whether a
  // refused sheetsolve touched them.
  WriteEarlierResults(dir);
  // With -v, and with -v and --check together, the refusal gives exit 1 and exactly the stale
  // message.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-v"}, {"-v", "--check"}}) {
    const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error, kStale);
  }
  // Without -v the refusal is silent: exit status 1 and an empty standard error.
  const RunResult quiet = RunIn(dir.path(), SHEETSOLVE_PATH);
  EXPECT_EQ(quiet.exit_status, 1);
  EXPECT_EQ(quiet.standard_error, "");
  ExpectEarlierResults(dir);
  // Asked to, it solves them as they are.
  const RunResult anyway = RunIn(dir.path(), SHEETSOLVE_PATH, {"--ignore-times"});
  EXPECT_EQ(anyway.exit_status, 0) << anyway.standard_error;
  EXPECT_NE(dir.Read("Model_summary.csv"), "earlier Model_summary.csv");
}

// Times set one by one: a model file newer than any solver file read makes
// them stale, to the file system's resolution; equal times do not, and the
// files that sheetsolve does not read do not count.
TEST(SheetsolveSheets, TimesAreComparedFileByFile) {
  using std::chrono::nanoseconds;
  namespace fs = std::filesystem;
  struct Case {
    const char* file;
    nanoseconds after;  // its time set this long after the solver files'
    std::string message;
  };
  // Equal times pass. Model.msh one microsecond later and Prop.csv one second later are each
  // refused, naming that file. Setting ch-curr-data.txt ten seconds earlier passes, so that file
  // is not among those compared.
  const Case cases[] = {
      {"Model.msh", nanoseconds(0), ""},
      {"Prop.csv", nanoseconds(0), ""},
      {"Model.msh", nanoseconds(1000),
       "sheetsolve: t-dimension-data.txt: older than Model.msh beside it: the solver files are "
       "left from an earlier sheetprep run (the model was changed since, or sheetprep failed); "
       "run sheetprep, or give --ignore-times to solve them as they are\n"},
      {"Prop.csv", std::chrono::seconds(1),
       "sheetsolve: t-dimension-data.txt: older than Prop.csv beside it: the solver files are "
       "left from an earlier sheetprep run (the model was changed since, or sheetprep failed); "
       "run sheetprep, or give --ignore-times to solve them as they are\n"},
      {"ch-curr-data.txt", std::chrono::seconds(-10), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    PrepareChanged(dir, "", "", "");
    // Every file at one time, then the one file moved.
    const fs::file_time_type time = fs::last_write_time(dir / "t-fixc-data.txt");
    // Setting every listed file to one time means the only difference left is the one that
    // `c.after` makes.
    for (const std::string& name : dir.List()) fs::last_write_time(dir / name, time);
    // `time + c.after` moves just the case's file. A zero `after` leaves it equal to the others.
    fs::last_write_time(dir / c.file, time + c.after);
    const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v", "--check"});
    // An empty expected message means the case must solve with exit 0. Any other message means
    // exit 1 with that exact standard error.
    if (c.message.empty()) {
      EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    } else {
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.standard_error, c.message);
    }
  }
}

// One refusal case, where `from` is replaced by `to` in `sheet`. `message` ends in the sheet
// location " (Sheet:line:column)", which the test strips when the sheet is gone.
struct SheetRefusal {
  const char* name;
  const char* sheet;  // the sheet changed before sheetprep runs
  std::string from, to;
  std::string message;  // after "sheetsolve: "
};

// Each `from` must occur in the example sheet. The sheets use CR LF, so multi-line edits include
// "\r\n". For example, BFalls lowers point 3's B to 0.40, below point 2's 0.45.
std::vector<SheetRefusal> Refusals() {
  return {
      {"BFalls", "Prop.csv", "3,200,0.85", "3,200,0.40",
       "bh-table-data.txt: material 2: B must rise with H; B falls from 0.45 to 0.4 between "
       "points 2 and 3 (Prop.csv:8:1)"},
      {"HGoesBack", "Prop.csv", "4,400,1.15", "4,150,1.15",
       "bh-table-data.txt: material 2: H must rise from point to point; H falls from 200 to 150 "
       "between points 3 and 4 (Prop.csv:9:1)"},
      {"CurveOffTheOrigin", "Prop.csv", "2,Steel 1010,12,nonlinear,\r\n1,0,0",
       "2,Steel 1010,12,nonlinear,\r\n1,50,0",
       "bh-table-data.txt: material 2: the B-H curve must start at (0, 0), and its first point "
       "is (50, 0) (Prop.csv:6:1)"},
      {"CurveOfOnePoint", "Prop.csv", "3,Copper,2,linear,\r\n1,0,0\r\n2,1000000,1.2566",
       "3,Copper,1,linear,\r\n1,0,0",
       "bh-table-data.txt: material 3: the B-H curve has the point (0, 0) alone; a linear "
       "material takes a second point (H, B), and a nonlinear one more points (Prop.csv:18:1)"},
      {"MagnetWithoutDirection", "Ana.csv", "5,PMAG,4,4,0.0,1.0,0", "5,PMAG,4,4,0.0,0.0,0",
       "t-prop-data.txt: region 5 is a magnet whose direction (0, 0) has no length "
       "(Ana.csv:8:12)"},
      {"MagnetMaterialInAnotherRegion", "Ana.csv", "6,HYST,5,5", "6,HYST,4,4",
       "t-prop-data.txt: region 6 is a magnet whose direction (0, 0) has no length "
       "(Ana.csv:9:1)"},
      {"CurrentOutOfRange", "Ana.csv", "2,1,-2.5", "2,1,-1e300",
       "t-prop-data.txt: region 4: its current -1e+300 A is out of range: over its 9.6e-05 m2 it "
       "would drive a field of some 1.3e+297 T, beyond the 1e+100 T that the solve can reckon "
       "with (Ana.csv:12:5)"},
  };
}

class SheetsolveSheetRefusal : public ::testing::TestWithParam<SheetRefusal> {};

// The test first runs with the sheet present, so the refusal carries the sheet location and leaves
// the seeded results. It then runs again with that sheet deleted.
TEST_P(SheetsolveSheetRefusal, NamesTheSheetLineAndKeepsTheEarlierResults) {
  const SheetRefusal& c = GetParam();
  TempDir dir;
  PrepareChanged(dir, c.sheet, c.from, c.to);
  WriteEarlierResults(dir);
  const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, "sheetsolve: " + c.message + "\n");
  ExpectEarlierResults(dir);
  // Without the sheets, the solver file alone.
  std::filesystem::remove(dir / c.sheet);
  const RunResult alone = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
  // `rfind(" (")` cuts at the last " (", so "(H, B)" inside CurveOfOnePoint's text is kept. For
  // example, "...points 2 and 3 (Prop.csv:8:1)" becomes "...points 2 and 3".
  EXPECT_EQ(alone.standard_error,
            "sheetsolve: " + c.message.substr(0, c.message.rfind(" (")) + "\n");
}

// Each case's `name` becomes its test name, so names must be unique and usable as gtest names.
INSTANTIATE_TEST_SUITE_P(Sheets, SheetsolveSheetRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// A warning case in the same shape as a refusal case. `warnings` lists, in order, every warning
// line expected under -v.
struct SolveWarning {
  const char* name;
  const char* sheet;
  std::string from, to;
  std::vector<std::string> warnings;  // after "sheetsolve: warning: "
};

// These values still solve, with exit 0, but draw warnings. CurrentDensityAboveAnyWinding expects
// two: one about the sheet's current and one about the solved field, which has no sheet location.
std::vector<SolveWarning> Warnings() {
  return {
      {"MagnetCurveInTesla",
       "Prop.csv",
       "2,-150000,2000\r\n3,0,4000",
       "2,-150000,0.2\r\n3,0,0.4",
       {"t-prop-data.txt: region 5 is a magnet of remanence 4e-05 T, below 0.01 T: is its curve "
        "in tesla? A magnet's B is entered in 1e-4 T (12000 for 1.2 T) (Prop.csv:24:1)",
        "bh-table-data.txt: material 4 is a magnet of recoil permeability 0.000106 (the slope of "
        "its last two points, B in 1e-4 T), below 1: is its curve in tesla? A magnet's B is "
        "entered in 1e-4 T (12000 for 1.2 T) (Prop.csv:24:1)"}},
      {"LinearMaterialBelowVacuum",
       "Prop.csv",
       "3,Copper,2,linear,\r\n1,0,0\r\n2,1000000,1.2566",
       "3,Copper,2,linear,\r\n1,0,0\r\n2,1000000,0.0012566",
       {"bh-table-data.txt: material 3 is linear with a relative permeability of 0.001, below "
        "0.99: only a diamagnet goes below 1, and by a little; is B in another unit than the "
        "tesla? (Prop.csv:20:1)"}},
      {"CurrentDensityAboveAnyWinding",
       "Ana.csv",
       "1,1,2.5",
       "1,1,2.5e6",
       {"t-prop-data.txt: region 3: its current 2.5e+06 A over 9.6e-05 m2 is 2.6e+10 A/m2, above "
        "1e9 A/m2 (a copper winding carries some 1e6): is the current, or the mesh's unit, "
        "wrong? (Ana.csv:11:5)",
        "the largest |B| is 77.9 T, in element 993 of region 5, above 10 T: iron saturates near "
        "2 T and a magnet gives some 1.4 T; is a current, a remanence or a curve in another "
        "unit?"}},
      {"NoSource",
       "Ana.csv",
       "3,COIL,3,3\r\n4,COIL,3,3\r\n5,PMAG,4,4,0.0,1.0,0",
       "3,COILS,3,3\r\n4,Coil,3,3\r\n5,MAGNET,3,3",
       {"t-prop-data.txt: the model has no source, no region with a current and no magnet: its "
        "field is zero; region 3 has the kind \"COILS\" in Ana.csv, not \"COIL\" (Ana.csv:6:1); "
        "region 4 has the kind \"Coil\" in Ana.csv, not \"COIL\" (Ana.csv:7:1)"}},
  };
}

class SheetsolveWarning : public ::testing::TestWithParam<SolveWarning> {};

TEST_P(SheetsolveWarning, VerboseSolveWarnsAndWritesWhatAQuietOneWrites) {
  const SolveWarning& c = GetParam();
  TempDir dir;
  PrepareChanged(dir, c.sheet, c.from, c.to);
  const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  std::vector<std::string> lines;
  // The loop splits standard error at each '\n'. Text after the last newline is never looked at.
  for (std::size_t start = 0, end;
       (end = run.standard_error.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = run.standard_error.substr(start, end - start);
    // `rfind` with position 0 is a prefix test. 21 is the length of "sheetsolve: warning: ", so
    // only the text after the prefix is kept.
    if (line.rfind("sheetsolve: warning: ", 0) == 0) lines.push_back(line.substr(21));
  }
  EXPECT_EQ(lines, c.warnings);
  // The summary is kept so it can be compared with the quiet run's. The warnings must not change
  // what is solved or written.
  const std::string summary = dir.Read("Model_summary.csv");
  const RunResult quiet = RunIn(dir.path(), SHEETSOLVE_PATH);
  EXPECT_EQ(quiet.exit_status, 0);
  EXPECT_EQ(quiet.standard_error, "");
  // The second run solves the same unchanged solver files without -v, so an identical summary
  // shows -v only adds messages.
  EXPECT_EQ(dir.Read("Model_summary.csv"), summary);
}

// Named from `param.name`, like the refusal suite.
INSTANTIATE_TEST_SUITE_P(Sheets, SheetsolveWarning, ::testing::ValuesIn(Warnings()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sheet::testing
