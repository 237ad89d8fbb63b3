// sheetsolve's Model_summary.csv at the program's edge, on the example's
// solver files: its header and rows (text fields exactly, numbers as the
// shortest text that reads back as itself, near the Linux build's values,
// which a Windows build that factorises with another library matches to
// 1e-8 of each column's largest), the axisymmetric header, --force-on and its
// usage errors, -v's totals, and the summary left as it was when a solve
// fails or any of the five files cannot be replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"
#include "tests/support/usage_cases.h"
#include "tests/support/usage_lines.h"

namespace sheet::testing {
namespace {

const std::vector<std::string> kOutputs = {"at-nresl-struct.tmp", "at-eresl-struct.tmp",
                                           "t-felm-cntr.tmp", "t-felm-vole.tmp",
                                           "Model_summary.csv"};

const std::string kPlanarHeader =
    "region,kind,material,area (m2),ampere-turns (A),energy (J/m),coenergy (J/m),mean |B| (T),"
    "max |B| (T),flux per turn (Wb/m),force x (N/m),force y (N/m),torque (N m/m)";
const std::string kAxisymmetricHeader =
    "region,kind,material,area (m2),ampere-turns (A),energy (J),coenergy (J),mean |B| (T),"
    "max |B| (T),flux per turn (Wb),force r (N),force z (N),torque (N m)";

// The example solved with --force-on 3,4 by the Linux build.
const std::vector<std::string> kExampleRows = {
    "1,,1,0.0030479999999999414,0,0.5869219858101611,0.5869219858101611,0.011236014258578621,0."
    "1421959247054359,-0.0005505014547798948,0.06935071590279712,0.006159052187131454,-0."
    "022239943736538797",
    "2,,2,0.0012800000000000055,0,0.006777683130934223,0.0069153357335468004,0.20963826056003915,0."
    "4488970706446671,-0.0009293345908777801,0.5627200972410857,-5.177299248216339,-0."
    "2042201392328509",
    "3,COIL,3,9.599999999999999e-05,2.5,0.04858635399151572,0.04858635399151572,0."
    "03373281139890038,0.050979518462925866,-0.002822517871492698,0.07453758745895453,-6."
    "082267240791861e-07,-0.0022361404995825014",
    "4,COIL,3,9.599999999999999e-05,-2.5,0.04672208195203936,0.04672208195203936,0."
    "03293233313137198,0.050876763544857796,0.00015882010888599386,-0.06715572352060069,-2."
    "4527179763112264e-09,0.0020146716866092517",
    "5,PMAG,4,8.000000000000003e-05,0,0.15152464379037633,3.2603552228529007,0.3296005393923444,0."
    "33674433006007276,-0.0013316896901800288,-0.6399463983233824,-0.026056953560995494,0."
    "019187788318936395",
    "6,,5,2e-04,0,0.0012315788273391597,0.0012813587050864133,0.2368780238346006,0."
    "2647583278246657,-0.0011810427492413137,0.0004937212411427767,5.197197760269634,0."
    "20749376346342696",
    "group 3+4,group,,0.00019199999999999998,0,0.09530843594355509,0.09530843594355509,0."
    "03333257226513618,0.050979518462925866,-0.001331848881303352,0.0073818639383538415,-6."
    "106794420554973e-07,-0.00022146881297324976",
    "total,,,0.004799999999999946,0,0.8417643275023659,3.95078233904525,0.07973496807712842,0."
    "4488970706446671,-0.0007220698793261664,-2.995867443011946e-15,-1.0658141036401503e-14,4."
    "163336342344337e-16",
};

void PrepareExample(const TempDir& dir) {
  WriteModelInputs(dir);
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH);
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The table's lines, each checked to end in CR LF.
std::vector<std::string> TableLines(const std::string& table) {
  EXPECT_TRUE(table.size() >= 2 && table.substr(table.size() - 2) == "\r\n");
  std::vector<std::string> lines = Split(table, "\r\n");
  lines.pop_back();  // after the last line end
  for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  return lines;
}

double Number(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Rows of fields: the first three exactly, the numbers written shortest and
// within 1e-8 of their column's largest: the solve settles the field to a
// relative residual of 1e-8, so a change in how it gets there (or another
// factorisation, as the Windows build's) moves the last digits.
void ExpectRowsNear(const std::vector<std::string>& rows,
                    const std::vector<std::string>& expected_rows) {
  ASSERT_EQ(rows.size(), expected_rows.size());
  std::vector<std::vector<std::string>> fields, expected;
  for (const std::string& row : rows) fields.push_back(Split(row, ","));
  for (const std::string& row : expected_rows) expected.push_back(Split(row, ","));
  for (std::size_t column = 0; column < expected[0].size(); ++column) {
    double largest = 0;
    if (column >= 3) {
      for (const auto& row : expected) largest = std::max(largest, std::fabs(Number(row[column])));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(fields[r].size(), expected[r].size()) << rows[r];
      const std::string& field = fields[r][column];
      if (column < 3) {
        EXPECT_EQ(field, expected[r][column]) << "row " << r << ", column " << column;
        continue;
      }
      EXPECT_EQ(Shortest(Number(field)), field);
      EXPECT_NEAR(Number(field), Number(expected[r][column]), 1e-8 * largest)
          << "row " << r << ", column " << column;
    }
  }
}

TEST(SheetsolveSummary, TableOfTheExample) {
  TempDir dir;
  PrepareExample(dir);
  const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH, {"--force-on", "3,4"});
  ASSERT_EQ(solve.exit_status, 0) << solve.standard_error;
  EXPECT_EQ(solve.standard_error, "");
  std::vector<std::string> lines = TableLines(dir.Read("Model_summary.csv"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], kPlanarHeader);
  ExpectRowsNear({lines.begin() + 1, lines.end()}, kExampleRows);
}

// Axisymmetric: the units of a ring, and neither radial force nor torque.
TEST(SheetsolveSummary, AxisymmetricTable) {
  TempDir dir;
  PrepareExample(dir);
  const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH, {"--axisymmetric", "--force-on", "5"});
  ASSERT_EQ(solve.exit_status, 0) << solve.standard_error;
  const std::vector<std::string> lines = TableLines(dir.Read("Model_summary.csv"));
  ASSERT_EQ(lines.size(), 1u + 6 + 1 + 1);
  EXPECT_EQ(lines[0], kAxisymmetricHeader);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> fields = Split(lines[k], ",");
    ASSERT_EQ(fields.size(), 13u) << lines[k];
    EXPECT_EQ(fields[10], "0") << lines[k];
    EXPECT_EQ(fields[12], "0") << lines[k];
  }
  // The group of region 5 alone is region 5's row but for its name and kind;
  // its name is no region's number, so that the rows keyed by the first
  // field stay one per region.
  EXPECT_EQ(lines[7].substr(0, 15), "group 5,group,,");
  EXPECT_EQ(lines[7].substr(15), lines[5].substr(lines[5].find(",4,") + 3));
  EXPECT_EQ(lines[8].substr(0, 8), "total,,,");
}

TEST(SheetsolveSummary, VerboseTotals) {
  TempDir dir;
  PrepareExample(dir);
  for (const bool axisymmetric : {false, true}) {
    std::vector<std::string> arguments = {"-v", "--force-on", "3,4", "--force-on", "2"};
    if (axisymmetric) arguments.push_back("--axisymmetric");
    const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH, arguments);
    ASSERT_EQ(solve.exit_status, 0) << solve.standard_error;
    std::vector<std::string> lines = Split(solve.standard_error, "\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 3].rfind("sheetsolve: solved 1271 nodes", 0), 0u);
    const std::string& totals = lines[lines.size() - 2];
    SCOPED_TRACE(totals);
    // The same numbers as the table's total and group rows.
    const std::vector<std::string> table = TableLines(dir.Read("Model_summary.csv"));
    const std::vector<std::string> total = Split(table[9], ",");
    const std::vector<std::string> coils = Split(table[7], ",");
    const std::vector<std::string> iron = Split(table[8], ",");
    if (axisymmetric) {
      EXPECT_EQ(totals, "sheetsolve: energy " + total[5] + " J, coenergy " + total[6] +
                            " J, total force z " + total[11] + " N; group 3+4: force z " +
                            coils[11] + " N; group 2: force z " + iron[11] + " N");
    } else {
      EXPECT_EQ(totals, "sheetsolve: energy " + total[5] + " J/m, coenergy " + total[6] +
                            " J/m, total force (" + total[10] + ", " + total[11] +
                            ") N/m; group 3+4: force (" + coils[10] + ", " + coils[11] +
                            ") N/m, torque " + coils[12] + " N m/m; group 2: force (" + iron[10] +
                            ", " + iron[11] + ") N/m, torque " + iron[12] + " N m/m");
    }
  }
}

TEST(SheetsolveSummary, ForceOnUsageErrorsWriteNothing) {
  const UsageCase cases[] = {
      {.arguments = {"--force-on"}, .message = "--force-on needs region numbers"},
      {.arguments = {"--force-on", ""}, .message = "--force-on needs region numbers"},
      {.arguments = {"--force-on", "2,,5"},
       .message = "--force-on takes region numbers separated by commas, not \"2,,5\""},
      {.arguments = {"--force-on", "2,"},
       .message = "--force-on takes region numbers separated by commas, not \"2,\""},
      {.arguments = {"--force-on", ",2"},
       .message = "--force-on takes region numbers separated by commas, not \",2\""},
      {.arguments = {"--force-on", "2;5"},
       .message = "--force-on takes region numbers separated by commas, not \"2;5\""},
      {.arguments = {"--force-on", "0"},
       .message = "--force-on takes region numbers separated by commas, not \"0\""},
      {.arguments = {"--force-on", "-1"},
       .message = "--force-on takes region numbers separated by commas, not \"-1\""},
      {.arguments = {"--force-on", " 2"},
       .message = "--force-on takes region numbers separated by commas, not \" 2\""},
      {.arguments = {"--force-on", "99999999999"},
       .message = "--force-on takes region numbers separated by commas, not \"99999999999\""},
      {.arguments = {"--force-on", "2", "--force-on", "1,7"},
       .message = "--force-on names region 7, but the model has regions 1 to 6"},
      {.arguments = {"-v", "--force-on", "9"},
       .message = "--force-on names region 9, but the model has regions 1 to 6"},
  };
  TempDir dir;
  PrepareExample(dir);
  for (const std::string& name : kOutputs) dir.Write(name, "earlier " + name);
  for (const UsageCase& c : cases) {
    ExpectUsageError(dir, "sheetsolve", SHEETSOLVE_PATH, kSolveUsage, c);
  }
}

// A solve that fails, or a summary that cannot be replaced (a directory of
// its name), leaves all five outputs as they were.
TEST(SheetsolveSummary, FailureLeavesTheEarlierSummary) {
  for (const bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "the summary a directory" : "no convergence");
    TempDir dir;
    PrepareExample(dir);
    for (const std::string& name : kOutputs) {
      if (!directory || name != "Model_summary.csv") dir.Write(name, "earlier " + name);
    }
    if (directory) {
      ASSERT_EQ(::mkdir((dir / "Model_summary.csv").c_str(), 0755), 0);
    }
    std::vector<std::string> arguments = {"-v", "--force-on", "3"};
    if (!directory) arguments.insert(arguments.end(), {"--max-iterations", "1"});
    const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.standard_error.find(directory ? "sheetsolve: Model_summary.csv: "
                                                : "sheetsolve: the Newton solve did not converge"),
              std::string::npos)
        << run.standard_error;
    for (const std::string& name : kOutputs) {
      if (!directory || name != "Model_summary.csv") {
        EXPECT_EQ(dir.Read(name), "earlier " + name);
      }
    }
  }
}

}  // namespace
}  // namespace sheet::testing
