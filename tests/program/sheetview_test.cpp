// sheetview run in a fresh directory, without its picture (the picture has
// its own tests, in builds with cairo): Model.vtu of the example byte for
// byte, the failures and their messages, which leave an earlier Model.vtu as
// it was and no temporary file behind, and the usage errors. What Model.vtu
// holds is judged by VTK's own reader (tests/vtk/check_vtu.py).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/grid_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"
#include "tests/support/usage_cases.h"
#include "tests/support/usage_lines.h"

namespace sheet::testing {
namespace {

// Contents that no run writes, so finding them afterwards shows a failed run left the file
// untouched.
const std::string kEarlierVtu = "an earlier Model.vtu\n";

// Four cells in a row, regions 1, 1, 2, 3; the two on the right are
// triangle pairs: 6 elements, 10 nodes.
GridModel SmallGrid() {
  GridModel grid;
  grid.nx = 4;
  grid.ny = 1;
  grid.triangles = true;
  // Cells 0 and 1 are region 1, cell 2 region 2 and cell 3 region 3. With nx 4 and ny 1 there are
  // 5 × 2 = 10 nodes, and two quadrilaterals and two triangle pairs give 6 elements.
  grid.region = [](int i, int) { return i < 2 ? 1 : i; };
  return grid;
}

// Three regions, one per row after the count 3, with CRLF line endings.
const std::string kAna =
    "Small grid,,,\r\n2DIM,,,\r\n3\r\n1,COIL,1,1\r\n2,IRON,2,2\r\n3,AIR,3,3\r\n1\r\n1,1,2.5\r\n";

std::string GoodResults() {
  return GridResults(
      SmallGrid(), [](int i, int j) { return i + 0.5 * j; },
      [](int k) {
        // Element k gets B = (0.1 k, 0, 0), so every element has a distinct result.
        return std::vector<double>{0.1 * k, 0.0, 0.0};
      });
}

class View : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Ana.csv", kAna);
    dir.Write("Model.msh", SmallGrid().Mesh());
  }

  // --no-picture is appended to every run, so the written files are the same in builds with and
  // without pictures.
  RunResult Run(std::vector<std::string> arguments = {}) {
    arguments.push_back("--no-picture");
    return RunIn(dir.path(), SHEETVIEW_PATH, arguments);
  }

  // The run fails with `message` (printed with -v only), leaves the earlier
  // Model.vtu as it was and nothing else behind.
  void ExpectFailure(const std::string& message) {
    // The earlier Model.vtu is written before the listing, so the check at the end also shows that
    // no temporary file is left.
    dir.Write("Model.vtu", kEarlierVtu);
    const std::vector<std::string> before = dir.List();
    // Run twice, once quiet and once verbose. Both must fail with status 1, and only the verbose
    // run prints the message.
    const RunResult quiet = Run();
    EXPECT_EQ(quiet.exit_status, 1);
    EXPECT_EQ(quiet.standard_error, "");
    const RunResult verbose = Run({"-v"});
    EXPECT_EQ(verbose.exit_status, 1);
    EXPECT_EQ(verbose.standard_error, "sheetview: " + message + "\n");
    EXPECT_EQ(dir.Read("Model.vtu"), kEarlierVtu);
    EXPECT_EQ(dir.List(), before);
  }

  TempDir dir;
};

TEST_F(View, WritesModelVtuOfTheModelAlone) {
  const RunResult run = Run({"-v"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output, "");
  // No result files are present, so the message gives only the mesh counts and, below, no
  // potential array is written.
  EXPECT_EQ(run.standard_error, "sheetview: wrote Model.vtu with 10 nodes and 6 elements\n");
  const std::string vtu = dir.Read("Model.vtu");
  EXPECT_EQ(vtu.substr(0, 21), "<?xml version=\"1.0\"?>");
  // The last 30 characters are exactly the closing of the appended data and the file, and the
  // first 21 the XML declaration.
  EXPECT_EQ(vtu.substr(vtu.size() - 30), "\n  </AppendedData>\n</VTKFile>\n");
  EXPECT_EQ(vtu.find("potential"), std::string::npos);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", "Model.vtu"}));
}

// The field data keeps only the units, which hold without Ana.csv too.
TEST_F(View, WithoutAnalysisSheetHasNoKinds) {
  // Without Ana.csv the run still succeeds, and only the arrays that need it are left out.
  std::remove((dir / "Ana.csv").c_str());
  ASSERT_EQ(Run().exit_status, 0);
  const std::string vtu = dir.Read("Model.vtu");
  EXPECT_NE(vtu.find("Name=\"units\""), std::string::npos);
  for (const char* name :
       {"title", "kind codes", "kind names", "region names", "kind", "material"}) {
    EXPECT_EQ(vtu.find("Name=\"" + std::string(name) + "\""), std::string::npos) << name;
  }
  EXPECT_NE(vtu.find("Name=\"region\""), std::string::npos);
}

TEST_F(View, ReplacesAnEarlierModelVtuWhole) {
  // The earlier file is in place before the run, and the B magnitude array found afterwards shows
  // it was replaced.
  dir.Write("Model.vtu", kEarlierVtu);
  ASSERT_EQ(WriteResults(dir, GoodResults()).exit_status, 0);
  const RunResult run = Run({"-v"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error,
            "sheetview: wrote Model.vtu with 10 nodes and 6 elements, 10 node results and 6 "
            "element results\n");
  EXPECT_NE(dir.Read("Model.vtu").find("Name=\"B magnitude\""), std::string::npos);
}

TEST_F(View, EmptyMeshGivesAnEmptyGrid) {
  // Counts 0,0 and empty node and element blocks are accepted and give a grid with no points or
  // cells.
  dir.Write("Model.msh", "a\r\nb\r\nc\r\n0,0\r\nNodes\r\nEnd\r\nElements\r\n");
  ASSERT_EQ(Run().exit_status, 0);
  EXPECT_NE(dir.Read("Model.vtu").find("NumberOfPoints=\"0\" NumberOfCells=\"0\""),
            std::string::npos);
}

// The bytes do not depend on the platform or the run: checked in.
TEST(ViewExample, ModelVtuOfTheExampleIsTheCheckedInFile) {
  TempDir dir;
  WriteModelInputs(dir);
  WriteModelResults(dir);
  const RunResult run = RunIn(dir.path(), SHEETVIEW_PATH, {"--no-picture"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  // Comparing with == inside EXPECT_TRUE prints only the short message on a mismatch, not both
  // large files.
  EXPECT_TRUE(dir.Read("Model.vtu") == ExpectedOutput("Model.vtu")) << "Model.vtu differs";
}

// ---- failures -----------------------------------------------------------

struct FailureCase {
  const char* name;
  // An empty file with remove false changes nothing, which the cases about result records use.
  std::string file;  // written with `bytes`, or removed when `remove`
  std::string bytes;
  bool remove = false;
  // Written before file is changed, so a case can remove one of the result files written here,
  // such as t-felm-vole.tmp.
  std::string results;  // a make_results description, or none
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ViewFailure : public View, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ViewFailure, LeavesAnEarlierModelVtu) {
  const FailureCase& c = GetParam();
  // Results go first: a later change to Model.msh or a removal then acts on a directory that
  // already holds them.
  if (!c.results.empty()) {
    ASSERT_EQ(WriteResults(dir, c.results).exit_status, 0);
  }
  if (c.remove) {
    std::remove((dir / c.file).c_str());
  } else if (!c.file.empty()) {
    dir.Write(c.file, c.bytes);
  }
  ExpectFailure(c.message);
}

// Node results of the small grid (10 nodes, bound 11), the given ones first.
std::string Nodes(const std::string& first) {
  std::string text = first;
  for (int k = 1; k <= 10; ++k) text += "node " + std::to_string(k) + " 1.0\n";
  return text + "node 0\n";
}
// One element result, with its centre and volume records, each file closed by its end marker.
const std::string kOneElement = "element 1 1 0 0\ncentre 1 0 0 0\nvolume 1 1e-6\nelement 0\n";

// The element bound is 7 for the 6 elements. Node 11 and element -2 pass the bound checks but name
// nothing in the mesh. Counts of 2147483647, the largest int, must fail on the missing node rather
// than on the size they claim.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFailure,
    ::testing::Values(
        FailureCase{"NoMesh", "Model.msh", "", true, "",
                    "Model.msh: cannot open for reading: no such file or directory"},
        FailureCase{"MeshEndsInTheNodeBlock", "Model.msh",
                    "a\r\nb\r\nc\r\n1,3\r\nNodes\r\n1,0,0,0\r\n", false, "",
                    "Model.msh:7:1: expected the own number of node 2, found end of file"},
        // With results there: nothing is filled for the counts before the
        // mesh has shown that it holds them.
        FailureCase{"MeshClaimsTheLargestCounts", "Model.msh",
                    "a\r\nb\r\nc\r\n2147483647,2147483647\r\nNodes\r\n1,0,0,0\r\n", false,
                    "node 1 1.0\nnode 0\nelement 0\n",
                    "Model.msh:7:1: expected the own number of node 2, found end of file"},
        FailureCase{"ElementNodeOutsideTheMesh", "Model.msh",
                    "a\r\nb\r\nc\r\n1,3\r\nNodes\r\n1,0,0,0\r\n2,1,0,0\r\n3,0,1,0\r\nEnd\r\n"
                    "Elements\r\n1,203,1,1,2,4,0\r\n",
                    false, "",
                    "Model.msh:11:14: node 3 of element 1 is 4; the mesh has nodes 1 to 3"},
        FailureCase{"AnalysisSheetDoesNotRead", "Ana.csv", "Title\r\n2DIM\r\nx\r\n", false, "",
                    "Ana.csv:3:1: expected the number of region rows, found \"x\""},
        // As sheetpost words them.
        FailureCase{"NodeNumberAboveTheBound", "", "", false, Nodes("node 12 1.0\n") + kOneElement,
                    "at-nresl-struct.tmp: record 1: node number 12 is greater than the bound 11"},
        FailureCase{"NodeFileEndsInARecord", "", "", false,
                    "node 1 1.0\nnode 2 1.0\nnode 3 1.0 cut 5\n" + kOneElement,
                    "at-nresl-struct.tmp: record 3: the file ends 5 bytes into the 16-byte "
                    "record"},
        FailureCase{"MoreNodeResultsThanNodes", "", "", false, Nodes("node 1 1.0\n") + kOneElement,
                    "at-nresl-struct.tmp: record 11: expected the end marker after at most 10 "
                    "node results (the node count of Model.msh), found node number 10"},
        FailureCase{"ElementNumberAboveTheBound", "", "", false,
                    Nodes("") + "element 8 1 0 0\ncentre 1 0 0 0\nvolume 1 1e-6\nelement 0\n",
                    "at-eresl-struct.tmp: record 1: element number 8 is greater than the bound 7"},
        FailureCase{"CentreFileEndsEarly", "", "", false,
                    Nodes("") + "element 1 1 0 0\nelement 0\nvolume 1 1e-6\n",
                    "t-felm-cntr.tmp: record 1: the file ends before the record of this "
                    "element result"},
        FailureCase{"VolumeFileMissing", "t-felm-vole.tmp", "", true, Nodes("") + kOneElement,
                    "t-felm-vole.tmp: cannot open for reading: no such file or directory"},
        // Numbers that sheetpost lets through but that name no node or element.
        FailureCase{"NodeNumberOfTheCountPlusOne", "", "", false,
                    Nodes("node 11 1.0\n") + kOneElement,
                    "at-nresl-struct.tmp: record 1: node number 11 names no node of Model.msh "
                    "(1 to 10)"},
        FailureCase{"NegativeElementNumber", "", "", false,
                    Nodes("") + "element -2 1 0 0\ncentre 1 0 0 0\nvolume 1 1e-6\nelement 0\n",
                    "at-eresl-struct.tmp: record 1: element number -2 names no element of "
                    "Model.msh (1 to 6)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewUnwritable, DirectoryLeavesAnEarlierModelVtu) {
  // A model two levels down: the runner opens up only the first level for
  // the unprivileged user.
  TempDir dir;
  // Two levels down so that only the inner directory is made read-only below.
  const std::string model = dir / "in/model";
  ASSERT_EQ(::mkdir((dir / "in").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(model.c_str(), 0755), 0);
  WriteFile(model + "/Model.msh", SmallGrid().Mesh());
  WriteFile(model + "/Model.vtu", kEarlierVtu);
  ::chmod(model.c_str(), 0555);
  const RunResult run =
      RunUnprivilegedIn(dir.path(), SHEETVIEW_PATH, {"-v", "-C", "in/model", "--no-picture"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error,
            "sheetview: Model.vtu: cannot open for writing: permission denied\n");
  EXPECT_EQ(ReadFile(model + "/Model.vtu"), kEarlierVtu);
}

TEST_F(View, FailedWriteLeavesAnEarlierModelVtu) {
  ASSERT_EQ(WriteResults(dir, GoodResults()).exit_status, 0);
  dir.Write("Model.vtu", kEarlierVtu);
  const std::vector<std::string> before = dir.List();
  RunConditions conditions;
  // 1000 bytes lets the write start and stop partway. Past such a limit a process by default ends
  // with a signal, so signal 0 with status 1 below shows the run reported the failure itself.
  conditions.file_size_limit = 1000;  // the header and a part of the arrays
  const RunResult run = RunIn(dir.path(), SHEETVIEW_PATH, {"-v", "--no-picture"}, conditions);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, "sheetview: Model.vtu: cannot write: file too large\n");
  EXPECT_EQ(dir.Read("Model.vtu"), kEarlierVtu);
  EXPECT_EQ(dir.List(), before);
}

// Pictures are drawn by builds with cairo, in PNG, SVG and PDF, and by the
// Windows build, with GDI+, in PNG only: there an SVG or PDF is a usage
// error that says so and nothing is written. A build without either writes
// Model.vtu alone, and --picture is a usage error.
TEST_F(View, PicturesInTheFormatsOfTheBuild) {
  // Windows builds draw PNG only. Builds with cairo draw all three formats. Others draw none, and
  // asking for a picture is then a usage error.
  const bool windows = WindowsProgramsUnderTest();
  const bool pictures = SHEETVIEW_PICTURES || windows;
  for (const char* name : {"mesh.svg", "mesh.pdf"}) {
    SCOPED_TRACE(name);
    // No --no-picture here, since this test is about pictures.
    const RunResult named = RunIn(dir.path(), SHEETVIEW_PATH, {"-v", "--picture", name});
    if (pictures && !windows) {
      EXPECT_EQ(named.exit_status, 0) << named.standard_error;
      EXPECT_TRUE(dir.Exists(name));
      continue;
    }
    EXPECT_EQ(named.exit_status, 2);
    const std::string message =
        windows ? std::string("--picture ") + name +
                      ": this build draws PNG pictures only (SVG and PDF are drawn by the builds "
                      "with cairo)"
                : "--picture: pictures are not available in this build (it has no cairo); "
                  "without --picture it writes Model.vtu alone";
    EXPECT_EQ(named.standard_error, "sheetview: " + message + " (usage: " + kViewUsage + ")\n");
    // After each refused name only the two input files remain.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh"}));
  }
  TempDir plain;
  plain.Write("Ana.csv", kAna);
  plain.Write("Model.msh", SmallGrid().Mesh());
  // Without --picture or --no-picture, a build that draws pictures also writes Model.png.
  const RunResult run = RunIn(plain.path(), SHEETVIEW_PATH);
  EXPECT_EQ(run.exit_status, 0);
  std::vector<std::string> written = {"Ana.csv", "Model.msh", "Model.vtu"};
  // Inserted at index 2, between Model.msh and Model.vtu, keeping the order the expected listing
  // uses.
  if (pictures) written.insert(written.begin() + 2, "Model.png");
  EXPECT_EQ(plain.List(), written);
}

TEST_F(View, ModelVtuThatIsADirectoryStopsTheRun) {
  // A directory where Model.vtu would go makes the open fail; the directory itself is left in
  // place.
  ASSERT_EQ(::mkdir((dir / "Model.vtu").c_str(), 0755), 0);
  const RunResult run = Run({"-v"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, "sheetview: Model.vtu: cannot open for writing: is a directory\n");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", "Model.vtu"}));
}

// ---- usage errors -----------------------------------------------------------

class ViewUsage : public View, public ::testing::WithParamInterface<UsageCase> {};

// One line, always printed; nothing is read or written.
TEST_P(ViewUsage, EndsWithStatusTwo) {
  // An existing Model.vtu that a usage error must leave as it is.
  dir.Write("Model.vtu", kEarlierVtu);
  ExpectUsageError(dir, "sheetview", SHEETVIEW_PATH, kViewUsage, GetParam());
}

// Some values fail on form and others on range. "png" has no extension. "1O" ends in a letter O,
// not a zero. --arrows takes the next option as its value. -1e308 to 1e308 is a width of 2e308,
// beyond the largest double, so it is refused as too large rather than empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewUsage,
    ::testing::Values(
        UsageCase{"UnknownPictureExtension",
                  {"--picture", "flux.gif"},
                  "--picture flux.gif: the name must end in .png, .svg or .pdf"},
        UsageCase{"PictureWithoutExtension",
                  {"-v", "--picture", "png"},
                  "--picture png: the name must end in .png, .svg or .pdf"},
        UsageCase{"PictureWithoutName", {"--picture"}, "--picture needs the picture's file name"},
        UsageCase{"PictureAndNoPicture",
                  {"--picture", "a.png", "--no-picture"},
                  "--picture and --no-picture exclude each other"},
        UsageCase{"SizeWithoutHeight",
                  {"--size", "1200x"},
                  "--size 1200x: expected WIDTHxHEIGHT in pixels, such as 1200x900"},
        UsageCase{"SizeWithSign",
                  {"--size", "+800x600"},
                  "--size +800x600: expected WIDTHxHEIGHT in pixels, such as 1200x900"},
        UsageCase{"SizeTooSmall",
                  {"--size", "100x900"},
                  "--size 100x900: each side must be from 200 to 8000 pixels"},
        UsageCase{"SizeWithoutValue",
                  {"--no-picture", "--size"},
                  "--size needs WIDTHxHEIGHT in pixels, such as 1200x900"},
        UsageCase{"ShowUnknown",
                  {"--show", "field"},
                  "--show field: expected regions, flux or potential"},
        UsageCase{"ShowWithoutValue", {"--show"}, "--show needs regions, flux or potential"},
        UsageCase{"WindowOfThreeNumbers",
                  {"--window", "0,0,10"},
                  "--window 0,0,10: expected X0,Y0,X1,Y1 in the mesh's unit (mm), such as "
                  "-10,-5,30,20"},
        UsageCase{"WindowWithText",
                  {"--window", "0,0,10,1O"},
                  "--window 0,0,10,1O: expected X0,Y0,X1,Y1 in the mesh's unit (mm), such as "
                  "-10,-5,30,20"},
        UsageCase{"WindowNotFinite",
                  {"--window", "0,0,inf,10"},
                  "--window 0,0,inf,10: expected X0,Y0,X1,Y1 in the mesh's unit (mm), such as "
                  "-10,-5,30,20"},
        UsageCase{"WindowOfNoWidth",
                  {"--window", "5,0,5,10"},
                  "--window 5,0,5,10: the window is empty; it needs X0 < X1 and Y0 < Y1"},
        UsageCase{"WindowUpsideDown",
                  {"--window", "0,10,20,-10"},
                  "--window 0,10,20,-10: the window is empty; it needs X0 < X1 and Y0 < Y1"},
        UsageCase{"WindowTooLarge",
                  {"--window", "-1e308,0,1e308,10"},
                  "--window -1e308,0,1e308,10: the window is too large"},
        UsageCase{"FitOfRegionZero",
                  {"--fit", "2,0"},
                  "--fit 2,0: expected region numbers from 1, joined by commas, such as 2,5"},
        UsageCase{"FitWithEmptyPart",
                  {"--fit", "2,,5"},
                  "--fit 2,,5: expected region numbers from 1, joined by commas, such as 2,5"},
        UsageCase{"FitOfNegativeRegion",
                  {"--fit", "-3"},
                  "--fit -3: expected region numbers from 1, joined by commas, such as 2,5"},
        UsageCase{"WindowAndFit",
                  {"--window", "0,0,10,10", "--fit", "1"},
                  "--window and --fit exclude each other"},
        UsageCase{"RangeOfOneNumber",
                  {"--range", "1.5"},
                  "--range 1.5: expected MIN,MAX of |B| in T, such as 0,1.5"},
        UsageCase{"RangeNotANumber",
                  {"--range", "0,1.5T"},
                  "--range 0,1.5T: expected MIN,MAX of |B| in T, such as 0,1.5"},
        UsageCase{"RangeBelowZero",
                  {"--range", "-0.1,1"},
                  "--range -0.1,1: MIN must be 0 or more (|B| is never negative)"},
        UsageCase{"RangeOfNoWidth", {"--range", "1,1"}, "--range 1,1: MIN must be below MAX"},
        UsageCase{"RangeTurnedRound", {"--range", "2,1"}, "--range 2,1: MIN must be below MAX"},
        UsageCase{"RangeOfRegions",
                  {"--show", "regions", "--range", "0,1"},
                  "--range sets the colour scale of |B|, which --show regions does not draw"},
        UsageCase{"RangeOfPotential",
                  {"--range", "0,1", "--show", "potential"},
                  "--range sets the colour scale of |B|, which --show potential does not draw"},
        UsageCase{"LinesNotANumber",
                  {"--lines", "ten"},
                  "--lines ten: expected a whole number of lines from 0 to 1000"},
        UsageCase{"LinesNegative",
                  {"--lines", "-1"},
                  "--lines -1: expected a whole number of lines from 0 to 1000"},
        UsageCase{"LinesTooMany",
                  {"--lines", "1001"},
                  "--lines 1001: expected a whole number of lines from 0 to 1000"},
        UsageCase{"LinesOfRegions",
                  {"--show", "regions", "--lines", "5"},
                  "--lines sets the flux lines, which --show regions does not draw"},
        UsageCase{"ArrowsTooFew",
                  {"--arrows", "1"},
                  "--arrows 1: expected the number of arrows across the plot, from 2 to 200"},
        UsageCase{"ArrowsTooMany",
                  {"--arrows", "201"},
                  "--arrows 201: expected the number of arrows across the plot, from 2 to 200"},
        UsageCase{"ArrowsWithoutNumber",
                  {"--arrows", "--labels"},
                  "--arrows --labels: expected the number of arrows across the plot, from 2 to "
                  "200"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sheet::testing
