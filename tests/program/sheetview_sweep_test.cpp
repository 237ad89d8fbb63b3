// sheetview at the points of a machine's sweep (--sweep-point, --series), on
// a magnet that turns in an air-gap band (tests/machine/magnet_in_band.geo),
// meshed by Gmsh and swept by sheetsolve as the test runs: what each run
// writes and where, what it says, and its failures. Where the moving part's
// nodes land, and that VTK reads each point's file, is checked by
// tests/vtk/check_sweep_series.py.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"
#include "tests/support/usage_lines.h"

namespace sheet::testing {
namespace {

// std::system returns 0 only when the command runs and exits with 0; its output is discarded.
bool HaveGmsh() { return std::system("gmsh --version >/dev/null 2>&1") == 0; }

// Written through Crlf in MakeSweep, so the programs read CRLF endings.
const char* const kAna =
    "magnet in band\n2DIM\n4\n1,PMAG,1,1,0.0,1.0,0\n2,region 2,2,2\n3,region 3,3,3\n"
    "4,region 4,4,4\n0\n";
const char* const kProp =
    "4\n1,magnet 1,2,magnet,\n1,-795774.7154594767,0.0\n2,0.0,10000.0\n"
    "2,material 2,2,linear,\n1,0.0,0.0\n2,795774.7154594767,1.0\n"
    "3,material 3,2,linear,\n1,0.0,0.0\n2,795774.7154594767,1.0\n"
    "4,material 4,2,linear,\n1,0.0,0.0\n2,795774.7154594767,1.0\n";

// The nodes and elements of Model.msh, and the band's (region 3) elements.
struct MeshCounts {
  // band counts the elements whose region field is 3, the region named in Machine.csv below.
  int nodes = 0, elements = 0, band = 0;
};

// The empty loop leaves the fourth line, "elements,nodes", in line. Then it skips to the line
// starting with "Elements" (rfind at 0 is a prefix test) and counts element rows whose third field
// is 3. Counts that do not parse stay 0.
MeshCounts CountMesh(const std::string& msh) {
  std::istringstream in(msh);
  std::string line;
  MeshCounts counts;
  for (int k = 0; k < 4 && std::getline(in, line); ++k) {
  }
  std::sscanf(line.c_str(), "%d,%d", &counts.elements, &counts.nodes);
  while (std::getline(in, line) && line.rfind("Elements", 0) != 0) {
  }
  for (int j = 0; j < counts.elements && std::getline(in, line); ++j) {
    int number = 0, type = 0, region = 0;
    if (std::sscanf(line.c_str(), "%d,%d,%d", &number, &type, &region) == 3 && region == 3) {
      ++counts.band;
    }
  }
  return counts;
}

class Sweep : public ::testing::Test {
 protected:
  // The magnet meshed coarsely, its sheets, and a sweep of `angles`
  // (`fields`: with each point's result files).
  void MakeSweep(const std::string& angles, bool fields = true) {
    // The sweep is made by running the tools, so without Gmsh there is nothing to test.
    if (!HaveGmsh()) GTEST_SKIP() << "gmsh is not installed";
    const std::string geo = std::string(MACHINE_DIR) + "/magnet_in_band.geo";
    // -2 meshes in two dimensions, msh22 selects format 2.2, and -setnumber sets the .geo file's h
    // and h_band; a coarse mesh keeps the sweep quick.
    const std::string command = "gmsh -2 -format msh22 -setnumber h 2 -setnumber h_band 1.5 " +
                                geo + " -o " + (dir / "band.msh") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    dir.Write("Ana.csv", Crlf(kAna));
    dir.Write("Prop.csv", Crlf(kProp));
    dir.Write("Bnd.csv", Crlf("Curve,Condition,Values\nrim,prescribed,0,-0.5,0\n"));
    dir.Write("Machine.csv", Crlf("what,values\nband,3\nmoving,1,2\n"));
    dir.Write("Sweep.csv", Crlf("angle\n" + angles));
    RunConditions native;
    native.native = true;
    // The order is required: sheetmesh converts band.msh into Model.msh, sheetprep works on what
    // it writes, and sheetsolve then runs the sweep.
    ASSERT_EQ(RunIn(dir.path(), SHEETMESH_PATH, {"band.msh"}, native).exit_status, 0);
    ASSERT_EQ(RunIn(dir.path(), SHEETPREP_PATH, {}, native).exit_status, 0);
    std::vector<std::string> solve = {"-v", "--sweep", "Sweep.csv"};
    // Without --fields no point folders are written; WithoutTheFieldsSaysHowToWriteThem depends on
    // that.
    if (fields) solve.push_back("--fields");
    const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, solve, native);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    // The counts that Written expects are taken from the Model.msh these runs produced, not fixed
    // numbers.
    mesh = CountMesh(dir.Read("Model.msh"));
    ASSERT_GT(mesh.band, 0);
  }
  RunResult View(const std::vector<std::string>& arguments) {
    return RunIn(dir.path(), SHEETVIEW_PATH, arguments);
  }
  // What --sweep-point or --series says of a point's Model.vtu.
  std::string Written(const std::string& folder) const {
    const std::string nodes = std::to_string(mesh.nodes);
    return "wrote " + folder + "Model.vtu with " + nodes + " nodes and " +
           std::to_string(mesh.elements - mesh.band) + " elements, " + nodes +
           " node results and " + std::to_string(mesh.elements) + " element results";
  }
  TempDir dir;
  MeshCounts mesh;
};

TEST_F(Sweep, PointIsWrittenIntoItsFolder) {
  // Three angles, so folders 0001 to 0003 could exist; only 0002 may be written.
  MakeSweep("0\n30\n60\n");
  const std::vector<std::string> before = dir.List();
  const RunResult run = View({"-v", "--sweep-point", "2"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  std::string said = "sheetview: " + Written("Model_sweep/0002/");
  // The picture part of the message and the picture appear only in builds with pictures.
  if (SHEETVIEW_PICTURES) said += "; Model_sweep/0002/Model.png (1200x900 PNG)";
  EXPECT_EQ(run.standard_error, said + "\n");
  EXPECT_TRUE(dir.Exists("Model_sweep/0002/Model.vtu"));
  EXPECT_EQ(dir.Exists("Model_sweep/0002/Model.png"), SHEETVIEW_PICTURES);
  // Only the point asked for is written; point 1's folder gets no Model.vtu.
  EXPECT_FALSE(dir.Exists("Model_sweep/0001/Model.vtu"));
  EXPECT_EQ(dir.List(), before) << "nothing is written in the working directory";

  // --picture names the picture; Model.vtu stays in the point's folder.
  if (SHEETVIEW_PICTURES) {
    // With --picture the picture goes to the name given, in the working directory, and no
    // Model.png is written in the point's folder.
    const RunResult named = View({"--sweep-point", "3", "--picture", "at60.png"});
    ASSERT_EQ(named.exit_status, 0) << named.standard_error;
    EXPECT_TRUE(dir.Exists("at60.png"));
    EXPECT_TRUE(dir.Exists("Model_sweep/0003/Model.vtu"));
    EXPECT_FALSE(dir.Exists("Model_sweep/0003/Model.png"));
  }
}

TEST_F(Sweep, SeriesListsEveryPointByItsAngle) {
  // The angles are not sorted: -45 is the third timestep, as in the table, and 22.5 prints as
  // given.
  MakeSweep("0\n22.5\n-45\n");
  const RunResult run = View({"-v", "--series"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error,
            "sheetview: wrote Model_sweep.pvd with 3 points (Model_sweep/NNNN/Model.vtu, the time "
            "is the angle in degrees)\n");
  EXPECT_EQ(dir.Read("Model_sweep.pvd"),
            "<?xml version=\"1.0\"?>\n"
            "<VTKFile type=\"Collection\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
            "  <Collection>\n"
            "    <DataSet timestep=\"0\" part=\"0\" file=\"Model_sweep/0001/Model.vtu\"/>\n"
            "    <DataSet timestep=\"22.5\" part=\"0\" file=\"Model_sweep/0002/Model.vtu\"/>\n"
            "    <DataSet timestep=\"-45\" part=\"0\" file=\"Model_sweep/0003/Model.vtu\"/>\n"
            "  </Collection>\n"
            "</VTKFile>\n");
  // --series writes each point's Model.vtu but no picture.
  for (const char* point : {"0001", "0002", "0003"}) {
    EXPECT_TRUE(dir.Exists(std::string("Model_sweep/") + point + "/Model.vtu")) << point;
    EXPECT_FALSE(dir.Exists(std::string("Model_sweep/") + point + "/Model.png")) << point;
  }
  // Nothing lands in the working directory as Model.vtu; each point's file stays in its own
  // folder.
  EXPECT_FALSE(dir.Exists("Model.vtu"));
}

// Points of one angle (a sweep of currents) are timed by their numbers.
TEST_F(Sweep, SeriesOfOneAngleIsTimedByThePoints) {
  // Two points at the same angle cannot be told apart by angle, so their numbers 1 and 2 become
  // the timesteps.
  MakeSweep("30\n30\n");
  const RunResult run = View({"-v", "--series"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error,
            "sheetview: wrote Model_sweep.pvd with 2 points (Model_sweep/NNNN/Model.vtu, the time "
            "is the point's number)\n");
  const std::string pvd = dir.Read("Model_sweep.pvd");
  EXPECT_NE(pvd.find("timestep=\"1\" part=\"0\" file=\"Model_sweep/0001/Model.vtu\""),
            std::string::npos);
  EXPECT_NE(pvd.find("timestep=\"2\" part=\"0\" file=\"Model_sweep/0002/Model.vtu\""),
            std::string::npos);
}

TEST_F(Sweep, PointBeyondTheSweepIsAUsageError) {
  MakeSweep("0\n30\n");
  // 3 is one past the last point and 30 far beyond; both are usage errors with status 2 that give
  // the range 1 to 2.
  for (const char* point : {"3", "30"}) {
    const RunResult run = View({"--sweep-point", point});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.standard_error, std::string("sheetview: --sweep-point ") + point +
                                      ": Model_sweep.csv has points 1 to 2 (usage: " + kViewUsage +
                                      ")\n");
  }
  // A usage error writes nothing, not even a point that exists.
  EXPECT_FALSE(dir.Exists("Model_sweep/0002/Model.vtu"));
}

TEST_F(Sweep, WithoutTheFieldsSaysHowToWriteThem) {
  // The sweep is solved without --fields, so Model_sweep.csv exists but no point folders do.
  MakeSweep("0\n30\n", false);
  const std::vector<std::string> before = dir.List();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-v", "--sweep-point", "2"}, {"-v", "--series"}}) {
    const RunResult run = View(arguments);
    EXPECT_EQ(run.exit_status, 1);
    // --series stops at the first folder missing, 0001, and --sweep-point 2 at the folder asked
    // for.
    const char* folder = arguments[1] == "--series" ? "0001" : "0002";
    EXPECT_EQ(run.standard_error,
              std::string("sheetview: Model_sweep/") + folder +
                  ": there is no such folder: sheetsolve --sweep TABLE --fields writes each "
                  "point's result files there\n");
  }
  EXPECT_EQ(dir.List(), before);
}

// In an empty directory both options stop at the missing Model_sweep.csv before anything else, and
// leave the directory empty.
TEST(SweepMissing, WithoutTheResultsTableSaysWhatWritesIt) {
  TempDir dir;
  for (const char* option : {"--sweep-point", "--series"}) {
    std::vector<std::string> arguments = {"-v", option};
    if (std::string(option) == "--sweep-point") arguments.push_back("1");
    const RunResult run = RunIn(dir.path(), SHEETVIEW_PATH, arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error,
              "sheetview: Model_sweep.csv: there is no such file: sheetsolve --sweep TABLE "
              "writes the sweep's results there\n");
  }
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace sheet::testing
