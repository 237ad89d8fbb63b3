// sheetsolve with a boundary sheet, at the program's edge: a grid of air
// (Model.msh), its four sides as named curves (Model.bnd) and Bnd.csv's
// conditions; the field, the summary's table of conditions, the -v line,
// and each refusal with its place and the earlier results left as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/grid_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// 40 x 20 mm in 4 x 2 cells of air.
const GridModel kGrid{.nx = 4, .ny = 2, .width = 40.0, .height = 20.0};

std::string Edge(int a, int b) { return std::to_string(a) + "," + std::to_string(b) + "\r\n"; }

// The grid's sides, each edge with its element on its left.
std::string GridBoundary() {
  const GridModel& g = kGrid;
  std::string bottom, right, top, left;
  for (int i = 0; i < g.nx; ++i) {
    bottom += Edge(g.Node(i, 0), g.Node(i + 1, 0));
    top += Edge(g.Node(i + 1, g.ny), g.Node(i, g.ny));
  }
  for (int j = 0; j < g.ny; ++j) {
    right += Edge(g.Node(g.nx, j), g.Node(g.nx, j + 1));
    left += Edge(g.Node(0, j + 1), g.Node(0, j));
  }
  return "Boundary curves of grid.msh\r\nCurves,4\r\n1,4,bottom\r\n" + bottom + "2,2,right\r\n" +
         right + "3,4,top\r\n" + top + "4,2,left\r\n" + left + "Periodic,0\r\nEnd\r\n";
}

const std::vector<std::string> kResults = {"at-nresl-struct.tmp", "at-eresl-struct.tmp",
                                           "t-felm-cntr.tmp", "t-felm-vole.tmp",
                                           "Model_summary.csv"};

// The grid's model, prepared: sheetprep's solver files, Model.bnd and
// `sheet` as Bnd.csv (none when empty).
void Prepare(const TempDir& dir, const std::string& sheet) {
  dir.Write("Model.msh", kGrid.Mesh());
  dir.Write("Ana.csv", "grid of air\r\n2DIM\r\n1\r\n1,AIR,1,1\r\n0\r\n");
  dir.Write("Prop.csv", "1\r\n1,Air,2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n");
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH);
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
  dir.Write("Model.bnd", GridBoundary());
  if (!sheet.empty()) dir.Write("Bnd.csv", sheet);
}

// The value of `column` in the row `label` of Model_summary.csv's first table.
double SummaryValue(const std::string& summary, const std::string& label, int column) {
  std::size_t at = summary.find("\r\n" + label + ",");
  if (at == std::string::npos) return NAN;
  std::string row = summary.substr(at + 2, summary.find("\r\n", at + 2) - at - 2);
  for (int k = 0; k < column; ++k) row = row.substr(row.find(',') + 1);
  return std::stod(row.substr(0, row.find(',')));
}

TEST(SheetsolveBoundary, SolvesTheSheetsConditionsAndSaysWhichItUsed) {
  TempDir dir;
  // A = 0 below and 1 mWb/m above, the ends free: B = 1e-3 / 0.02 = 0.05 T
  // along x everywhere.
  Prepare(dir,
          "Curve,Condition,Values\r\nbottom,zero\r\ntop,prescribed,0.001,0,0\r\nleft,free\r\n"
          "right,free,,\r\n");
  const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
  ASSERT_EQ(solve.exit_status, 0) << solve.standard_error;
  EXPECT_NE(solve.standard_error.find(
                "\nsheetsolve: boundary: bottom zero (5 nodes), top prescribed 0.001;0;0 (5 "
                "nodes), left free (3 nodes), right free (3 nodes)\n"),
            std::string::npos)
      << solve.standard_error;
  const std::string summary = dir.Read("Model_summary.csv");
  const std::string conditions =
      "\r\n\r\ncurve,condition,values,nodes\r\nbottom,zero,,5\r\ntop,prescribed,0.001;0;0,5\r\n"
      "left,free,,3\r\nright,free,,3\r\n";
  ASSERT_GE(summary.size(), conditions.size());
  EXPECT_EQ(summary.substr(summary.size() - conditions.size()), conditions);
  // mean |B| (column 7) and the energy B^2 / 2 mu0 times the area (column 5).
  const double mu = 1.2566 / 1e6;  // Prop.csv's air
  const double energy = 0.05 * 0.05 / (2 * mu) * 0.04 * 0.02;
  std::printf("mean |B| %.12g T (0.05), energy %.12g J/m (%.12g)\n", SummaryValue(summary, "1", 7),
              SummaryValue(summary, "total", 5), energy);
  EXPECT_NEAR(SummaryValue(summary, "1", 7), 0.05, 1e-12);
  EXPECT_NEAR(SummaryValue(summary, "total", 5), energy, 1e-12 * energy);
}

// --check reads and checks as the solve does, and writes nothing.
TEST(SheetsolveBoundary, CheckWritesNothing) {
  TempDir dir;
  Prepare(dir,
          "Curve,Condition\r\nbottom,zero\r\ntop,prescribed,0,0,-0.5\r\nleft,periodic,right\r\n");
  const std::vector<std::string> before = dir.List();
  const RunResult check = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v", "--check"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.standard_error,
            "sheetsolve: Bnd.csv:4:15: curve \"left\" is \"periodic\" with \"right\", but its "
            "node 1 at (0, 0) mm has no partner there: mesh the two curves with Gmsh's Periodic "
            "Curve, so that their nodes correspond\n");
  dir.Write(
      "Bnd.csv",
      "Curve,Condition\r\nbottom,zero\r\ntop,prescribed,0,0,-0.5\r\nleft,free\r\nright,free\r\n");
  const RunResult good = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v", "--check"});
  EXPECT_EQ(good.exit_status, 0);
  EXPECT_EQ(good.standard_error,
            "sheetsolve: checked 15 nodes and 8 elements: the model and its conditions are ready "
            "to solve\nsheetsolve: boundary: bottom zero (5 nodes), top prescribed 0;0;-0.5 (5 "
            "nodes), left free (3 nodes), right free (3 nodes)\n");
  EXPECT_EQ(dir.List(), before);
}

// Model.bnd alone changes nothing: without Bnd.csv the outer boundary is
// held at zero, byte for byte as without the file.
TEST(SheetsolveBoundary, ModelBndWithoutASheetChangesNothing) {
  TempDir with, without;
  Prepare(with, "");
  Prepare(without, "");
  without.Write("Model.bnd", "");
  ASSERT_EQ(RunIn(with.path(), SHEETSOLVE_PATH).exit_status, 0);
  ASSERT_EQ(RunIn(without.path(), SHEETSOLVE_PATH).exit_status, 0);
  for (const std::string& name : kResults) EXPECT_EQ(with.Read(name), without.Read(name)) << name;
}

TEST(SheetsolveBoundary, RefusesWhatItCannotUseAndKeepsTheEarlierResults) {
  const std::string good =
      "Curve,Condition\r\nbottom,zero\r\ntop,zero\r\nleft,free\r\nright,free\r\n";
  const struct {
    const char* what;
    std::string sheet;     // Bnd.csv
    std::string boundary;  // Model.bnd; "-" for none
    std::string message;   // after "sheetsolve: "
  } cases[] = {
      {"a misspelt condition",
       "Curve,Condition\r\nbottom,zero\r\ntop,zeroo\r\nleft,free\r\nright,free\r\n", GridBoundary(),
       "Bnd.csv:3:5: unknown condition \"zeroo\" for curve \"top\": did you mean \"zero\"?"},
      {"a curve the mesh lacks",
       "Curve,Condition\r\nbottom,zero\r\ntop,zero\r\nleft,free\r\nrihgt,free\r\n", GridBoundary(),
       "Bnd.csv:5:1: the mesh has no curve named \"rihgt\" (Model.bnd): did you mean \"right\"?"},
      {"a curve without a row", "Curve,Condition\r\nbottom,zero\r\ntop,zero\r\nleft,free\r\n",
       GridBoundary(),
       "Bnd.csv: curve \"right\" has no row: give it a condition (zero, prescribed, free, "
       "periodic, anti-periodic or open)"},
      {"no Model.bnd", good, "-",
       "Model.bnd: there is no such file, and Bnd.csv gives conditions on the mesh's named "
       "curves: sheetmesh writes it beside Model.msh from the Gmsh mesh's physical curves"},
      {"a Model.bnd of another mesh", good,
       "Boundary curves of x.msh\r\nCurves,1\r\n1,1,bottom\r\n1,99\r\nPeriodic,0\r\nEnd\r\n",
       "Model.bnd:4:3: expected the to node of edge 1 of curve 1 (1 to 15), found \"99\""},
      {"the whole outer boundary free",
       "Curve,Condition\r\nbottom,free\r\ntop,free\r\nleft,"
       "free\r\nright,free\r\n",
       GridBoundary(),
       "Bnd.csv: no condition holds the potential anywhere: every curve is free or tied, so "
       "the field leaves the potential's level open; hold a curve at zero, or give it a "
       "prescribed potential"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Prepare(dir, good);
    ASSERT_EQ(RunIn(dir.path(), SHEETSOLVE_PATH).exit_status, 0);
    std::vector<std::string> earlier;
    for (const std::string& name : kResults) earlier.push_back(dir.Read(name));
    dir.Write("Bnd.csv", c.sheet);
    if (c.boundary == "-") {
      std::remove((dir / "Model.bnd").c_str());
    } else {
      dir.Write("Model.bnd", c.boundary);
    }
    const RunResult quiet = RunIn(dir.path(), SHEETSOLVE_PATH);
    EXPECT_EQ(quiet.exit_status, 1);
    EXPECT_EQ(quiet.standard_error, "");
    const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
    EXPECT_EQ(solve.exit_status, 1);
    EXPECT_EQ(solve.standard_error, "sheetsolve: " + c.message + "\n");
    const RunResult check = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v", "--check"});
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.standard_error, "sheetsolve: " + c.message + "\n");
    for (std::size_t k = 0; k < kResults.size(); ++k) {
      EXPECT_EQ(dir.Read(kResults[k]), earlier[k]) << kResults[k];
    }
  }
}

}  // namespace
}  // namespace sheet::testing
