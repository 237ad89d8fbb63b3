// sheetview --probe and --line: the lines they print, checked field by field
// against the result files they were made from (B of the element that holds
// the point, the potential interpolated from its nodes), the points in no
// element, the usage errors and the failures, and that a query writes no
// file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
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

// Header row that --line prints before its points; LineIsCsvWithAHeaderRow strips exactly its
// length before parsing the rows.
const std::string kHeader = "x (mm),y (mm),element,Bx (T),By (T),|B| (T),potential\n";

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!text.empty() && text.back() == separator) fields.push_back("");
  return fields;
}

// No end pointer is kept, so trailing text is ignored and an empty field parses as 0.0; "nan"
// parses to NaN, which ElementWithoutAResultGivesNotANumber relies on.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// One printed line, its fields as numbers.
struct ProbeLine {
  double x = 0.0, y = 0.0;
  std::string element;  // as printed; empty for a point in no element
  // For a point in no element these stay 0.0, because the empty fields parse as zero; tests check
  // such lines by their exact text instead.
  double bx = 0.0, by = 0.0, magnitude = 0.0, potential = 0.0;
};

// Skips empty lines, such as the one after the final newline. A line without exactly seven fields
// fails the test and is dropped, so the Number calls never index past the fields.
std::vector<ProbeLine> ParseLines(const std::string& output) {
  std::vector<ProbeLine> lines;
  for (const std::string& text : Split(output, '\n')) {
    if (text.empty()) continue;
    const std::vector<std::string> f = Split(text, ',');
    EXPECT_EQ(f.size(), 7u) << text;
    if (f.size() != 7) continue;
    lines.push_back(
        {Number(f[0]), Number(f[1]), f[2], Number(f[3]), Number(f[4]), Number(f[5]), Number(f[6])});
  }
  return lines;
}

// ---- the small grid ----------------------------------------------------------

// Four 25 x 40 mm cells in a row; cells 0 and 2 quadrilaterals (elements 1
// and 4), cells 1 and 3 two triangles each (2, 3 and 5, 6). The node values
// are linear in x and y, which both element shapes reproduce exactly:
// potential = x / 25 + y / 80. Element k has B = (0.1 k, -0.2 k).
GridModel Grid() {
  GridModel grid;
  grid.nx = 4;
  grid.ny = 1;
  grid.triangles = true;
  return grid;
}

// Matches the node values GridResults is given below. Node (i, j) sits at (25 i, 40 j) mm and gets
// i + 0.5 j; for example node (2, 1) at (50, 40) gives 2 + 0.5 = 2.5 and 50/25 + 40/80 = 2.5.
double Potential(double x, double y) { return x / 25 + y / 80; }

// With element_one false, the text from "element 1 " up to "element 2 " is cut out, so element 1
// has no record; the space after the number keeps the search from matching a longer number that
// starts with 1.
std::string GridDescription(bool element_one = true) {
  const std::string all = GridResults(
      Grid(), [](int i, int j) { return i + 0.5 * j; },
      [](int k) {
        // Element k gets (0.1 k, -0.2 k, 0); the zero third component makes |B| the length of (Bx,
        // By) alone.
        return std::vector<double>{0.1 * k, -0.2 * k, 0.0};
      });
  if (element_one) return all;
  const std::size_t first = all.find("element 1 ");
  const std::size_t second = all.find("element 2 ");
  return all.substr(0, first) + all.substr(second);
}

// SetUp writes only the mesh and Ana.csv with CRLF endings; each test writes the result files
// itself, so NeedsTheResultFiles can run without them.
class Probe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Model.msh", Grid().Mesh());
    dir.Write("Ana.csv", "Grid\r\n2DIM\r\n1\r\n1,IRON,1,1\r\n0\r\n");
  }

  // Unlike View::Run in sheetview_test.cpp, no --no-picture is added; the queries are expected to
  // write no file anyway.
  RunResult Run(const std::vector<std::string>& arguments) {
    return RunIn(dir.path(), SHEETVIEW_PATH, arguments);
  }

  TempDir dir;
};

struct PointCase {
  const char* name;
  double x, y;
  // Element numbers are those printed in the third field.
  int element;  // 0: in no element
};

// gtest prints a parameter through PrintTo, so failures name the case instead of dumping the
// struct's bytes.
void PrintTo(const PointCase& c, std::ostream* out) { *out << c.name; }

class ProbePoint : public Probe, public ::testing::WithParamInterface<PointCase> {};

// A point on an edge or a node goes to the first element of Model.msh that
// holds it.
TEST_P(ProbePoint, PrintsTheElementAndItsValues) {
  // Without result files the probe ends with status 1 (see NeedsTheResultFiles), so they are
  // written first.
  ASSERT_EQ(WriteResults(dir, GridDescription()).exit_status, 0);
  const PointCase& c = GetParam();
  std::ostringstream point;
  // Default stream precision is six significant digits, enough to print every case exactly (60.5,
  // 100.001, -0.001); the comparisons on x and y below are exact for that reason.
  point << c.x << ',' << c.y;
  const RunResult run = Run({"--probe", point.str()});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  const std::vector<ProbeLine> lines = ParseLines(run.standard_output);
  ASSERT_EQ(lines.size(), 1u) << run.standard_output;
  const ProbeLine& line = lines[0];
  EXPECT_EQ(line.x, c.x);
  EXPECT_EQ(line.y, c.y);
  if (c.element == 0) {
    // The coordinates as given, then five empty fields; the parsed numbers would all be 0, so the
    // whole text is compared.
    EXPECT_EQ(run.standard_output, point.str() + ",,,,,\n");
    return;
  }
  EXPECT_EQ(line.element, std::to_string(c.element));
  // As make_results wrote them from the description's six decimals.
  const double bx = Number(std::to_string(0.1 * c.element));
  const double by = Number(std::to_string(-0.2 * c.element));
  EXPECT_EQ(line.bx, bx);
  EXPECT_EQ(line.by, by);
  // Element 1: sqrt(0.01 + 0.04) = sqrt(0.05), about 0.2236; Bz is 0, so it does not enter.
  EXPECT_EQ(line.magnitude, std::sqrt(bx * bx + by * by));
  // Both element shapes reproduce the linear field exactly, so only rounding separates the
  // interpolated value from Potential.
  EXPECT_NEAR(line.potential, Potential(c.x, c.y), 1e-12);
}

// Cell i spans x from 25 i to 25 i + 25 and y from 0 to 40. (25,10) lies on the edge between
// elements 1 and 2, and (37.5,20) is the middle of cell 1. Both go to the lower-numbered element,
// as does the corner (100,40). The two outside points are only 0.001 mm beyond the outline, so no
// margin is allowed.
INSTANTIATE_TEST_SUITE_P(Cases, ProbePoint,
                         ::testing::Values(PointCase{"InsideAQuadrilateral", 10, 20, 1},
                                           PointCase{"InsideTheFirstTriangle", 45, 5, 2},
                                           PointCase{"InsideTheSecondTriangle", 30, 35, 3},
                                           PointCase{"OffCentreInAQuadrilateral", 60.5, 3.25, 4},
                                           PointCase{"OnTheEdgeOfTwoElements", 25, 10, 1},
                                           PointCase{"OnTheDiagonalOfTwoTriangles", 37.5, 20, 2},
                                           PointCase{"OnTheOutline", 12.5, 0, 1},
                                           PointCase{"OnTheFarCorner", 100, 40, 5},
                                           PointCase{"RightOfTheModel", 100.001, 20, 0},
                                           PointCase{"BelowTheModel", 50, -1e-3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One line per point in the order given; a point outside keeps its place.
TEST_F(Probe, PrintsOneLinePerPointInTheOrderGiven) {
  ASSERT_EQ(WriteResults(dir, GridDescription()).exit_status, 0);
  // Listing taken after the result files exist, so the comparison at the end shows that the query
  // added nothing.
  const std::vector<std::string> before = dir.List();
  const RunResult run =
      Run({"-v", "--probe", "80,39", "--probe", "-5,0", "--probe", "10,20", "--probe", "80,39"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "sheetview: probed 4 points, 1 in no element\n");
  const std::vector<std::string> lines = Split(run.standard_output, '\n');
  // Four printed lines and the empty field after the final newline.
  ASSERT_EQ(lines.size(), 5u) << run.standard_output;
  EXPECT_TRUE(lines[0].starts_with("80,39,6,")) << lines[0];
  EXPECT_EQ(lines[1], "-5,0,,,,,");
  EXPECT_TRUE(lines[2].starts_with("10,20,1,")) << lines[2];
  EXPECT_EQ(lines[3], lines[0]);
  EXPECT_EQ(lines[4], "");
  // A query writes neither Model.vtu nor a picture.
  EXPECT_EQ(dir.List(), before);
}

TEST_F(Probe, ElementWithoutAResultGivesNotANumber) {
  // GridDescription(false) leaves element 1 without a record, while the node values stay complete.
  ASSERT_EQ(WriteResults(dir, GridDescription(false)).exit_status, 0);
  const RunResult run = Run({"--probe", "10,20", "--probe", "60,20"});
  EXPECT_EQ(run.exit_status, 0);
  const std::vector<std::string> lines = Split(run.standard_output, '\n');
  ASSERT_EQ(lines.size(), 3u) << run.standard_output;
  // The missing record gives nan for Bx, By and |B|, but the potential is still taken from the
  // nodes, checked on the next line.
  EXPECT_TRUE(lines[0].starts_with("10,20,1,nan,nan,nan,")) << lines[0];
  EXPECT_NEAR(Number(Split(lines[0], ',')[6]), Potential(10, 20), 1e-12);
  // Element 4 keeps its own record: 0.1 * 4 and -0.2 * 4.
  EXPECT_TRUE(lines[1].starts_with("60,20,4,0.4,-0.8,")) << lines[1];
}

// The points from end to end, both as given; the header row first.
TEST_F(Probe, LineIsCsvWithAHeaderRow) {
  ASSERT_EQ(WriteResults(dir, GridDescription()).exit_status, 0);
  // Five points from (0,20) to (100,20): the step is (100 - 0) / (5 - 1) = 25 mm, so x is 0, 25,
  // 50, 75 and 100 exactly, which allows the exact check on x below.
  const RunResult run = Run({"--line", "0,20,100,20,5"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_error, "");
  ASSERT_TRUE(run.standard_output.starts_with(kHeader)) << run.standard_output;
  const std::vector<ProbeLine> lines = ParseLines(run.standard_output.substr(kHeader.size()));
  ASSERT_EQ(lines.size(), 5u);
  // x = 25, 50 and 75 lie on edges shared by two cells, and each goes to the lower-numbered
  // element; x = 100 lies on the outline and goes to 5.
  const char* elements[] = {"1", "1", "2", "4", "5"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(lines[k].x, 25.0 * k);
    EXPECT_EQ(lines[k].y, 20.0);
    EXPECT_EQ(lines[k].element, elements[k]);
    EXPECT_NEAR(lines[k].potential, Potential(25.0 * k, 20), 1e-12);
  }

  // Both ends lie just outside the mesh, since y = -0.2 < 0 and y = 40.3 > 40. Their rows repeat
  // the text given. The middle point is ((0.1 + 99.7) / 2, (-0.2 + 40.3) / 2) = (49.9, 20.05),
  // inside cell 1.
  const RunResult slanted = Run({"--line", "0.1,-0.2,99.7,40.3,3"});
  EXPECT_EQ(slanted.exit_status, 0);
  const std::vector<std::string> rows = Split(slanted.standard_output, '\n');
  // Header, three points, and the empty field after the final newline.
  ASSERT_EQ(rows.size(), 5u) << slanted.standard_output;
  EXPECT_EQ(rows[1], "0.1,-0.2,,,,,");
  const std::vector<ProbeLine> middle = ParseLines(rows[2]);
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_NEAR(middle[0].x, 49.9, 1e-12);
  EXPECT_NEAR(middle[0].y, 20.05, 1e-12);
  EXPECT_EQ(middle[0].element, "2");
  EXPECT_EQ(rows[3], "99.7,40.3,,,,,");
}

// ---- failures and usage errors ------------------------------------------------

TEST_F(Probe, NeedsTheResultFiles) {
  // Without -v a failure prints nothing at all; the message below appears only with -v.
  const RunResult quiet = Run({"--probe", "10,20"});
  EXPECT_EQ(quiet.exit_status, 1);
  EXPECT_EQ(quiet.standard_output, "");
  EXPECT_EQ(quiet.standard_error, "");
  const RunResult verbose = Run({"-v", "--line", "0,0,1,1,2"});
  EXPECT_EQ(verbose.exit_status, 1);
  EXPECT_EQ(verbose.standard_output, "");
  EXPECT_EQ(verbose.standard_error,
            "sheetview: --probe and --line need the solver's result files (at-nresl-struct.tmp, "
            "at-eresl-struct.tmp, t-felm-cntr.tmp, t-felm-vole.tmp); there are none in the "
            "working directory\n");
  // The failed query leaves only the two files SetUp wrote.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh"}));

  // Any one of them asks for all four, as for Model.vtu.
  ASSERT_EQ(WriteResults(dir, GridDescription()).exit_status, 0);
  // With one of the four removed, the run names that file instead of giving the general message
  // for no result files.
  std::remove((dir / "t-felm-vole.tmp").c_str());
  const RunResult partial = Run({"-v", "--probe", "10,20"});
  EXPECT_EQ(partial.exit_status, 1);
  EXPECT_EQ(partial.standard_output, "");
  EXPECT_EQ(partial.standard_error,
            "sheetview: t-felm-vole.tmp: cannot open for reading: no such file or directory\n");
}

// The result files are checked as for Model.vtu, and nothing is printed.
TEST_F(Probe, ResultFileThatDoesNotReadPrintsNothing) {
  // The grid has 10 nodes, so node numbers are bounded by 11. Record 1 (node 1) passes and record
  // 2 (node 12) is rejected; no line reaches the output.
  ASSERT_EQ(WriteResults(dir, "node 1 1.0\nnode 12 1.0\nnode 0\nelement 0\n").exit_status, 0);
  const RunResult run = Run({"-v", "--probe", "10,20"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            "sheetview: at-nresl-struct.tmp: record 2: node number 12 is greater than the bound "
            "11\n");
}

class ProbeUsage : public Probe, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ProbeUsage, EndsWithStatusTwo) {
  // The result files exist, so status 2 cannot come from their absence.
  ASSERT_EQ(WriteResults(dir, GridDescription()).exit_status, 0);
  ExpectUsageError(dir, "sheetview", SHEETVIEW_PATH, kViewUsage, GetParam());
}

// Appended to the echoed option and value to form each message about the form of a point.
const std::string kProbeForm = ": expected X,Y in mm, such as 12.5,-3";
const std::string kLineForm =
    ": expected X0,Y0,X1,Y1,N: two points in mm and a count, such as 0,0,100,0,51";

// The cases separate bad form from bad range. "2.5", "-3" and 99999999999, which does not fit an
// int, get the form message, while 1 and 100001 are whole numbers outside 2 to 100000. Blanks,
// inf, nan and trailing units are rejected. In ProbeAndPicture the message names --picture first
// even though --probe was given first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeUsage,
    ::testing::Values(
        UsageCase{"ProbeWithoutValue", {"--probe"}, "--probe needs a point X,Y in mm"},
        UsageCase{"ProbeOneNumber", {"--probe", "12"}, "--probe 12" + kProbeForm},
        UsageCase{"ProbeThreeNumbers", {"--probe", "1,2,3"}, "--probe 1,2,3" + kProbeForm},
        UsageCase{"ProbeEmptyField", {"--probe", ",2"}, "--probe ,2" + kProbeForm},
        UsageCase{"ProbeNotANumber", {"--probe", "1,y"}, "--probe 1,y" + kProbeForm},
        UsageCase{"ProbeBlank", {"--probe", "1, 2"}, "--probe 1, 2" + kProbeForm},
        UsageCase{"ProbeInfinite", {"--probe", "inf,0"}, "--probe inf,0" + kProbeForm},
        UsageCase{"ProbeNan", {"--probe", "0,nan"}, "--probe 0,nan" + kProbeForm},
        UsageCase{"ProbeTrailingText", {"--probe", "1,2mm"}, "--probe 1,2mm" + kProbeForm},
        UsageCase{"LineWithoutCount", {"--line", "0,0,1,1"}, "--line 0,0,1,1" + kLineForm},
        UsageCase{
            "LineFractionalCount", {"--line", "0,0,1,1,2.5"}, "--line 0,0,1,1,2.5" + kLineForm},
        UsageCase{"LineNegativeCount", {"--line", "0,0,1,1,-3"}, "--line 0,0,1,1,-3" + kLineForm},
        UsageCase{"LineOnePoint",
                  {"--line", "0,0,1,1,1"},
                  "--line 0,0,1,1,1: N must be from 2 to 100000"},
        UsageCase{"LineTooManyPoints",
                  {"--line", "0,0,1,1,100001"},
                  "--line 0,0,1,1,100001: N must be from 2 to 100000"},
        UsageCase{"LineCountBeyondAnInteger",
                  {"--line", "0,0,1,1,99999999999"},
                  "--line 0,0,1,1,99999999999" + kLineForm},
        UsageCase{"LineWithoutValue", {"--line"}, "--line needs X0,Y0,X1,Y1,N"},
        UsageCase{"LineTwice",
                  {"--line", "0,0,1,1,2", "--line", "0,0,1,1,2"},
                  "--line may be given once"},
        UsageCase{"ProbeAndLine",
                  {"--probe", "1,2", "--line", "0,0,1,1,2"},
                  "--probe and --line exclude each other"},
        UsageCase{"ProbeAndPicture",
                  {"--probe", "1,2", "--picture", "a.png"},
                  "--picture and --probe exclude each other"},
        UsageCase{"LineAndSize",
                  {"--size", "800x600", "--line", "0,0,1,1,2"},
                  "--size and --line exclude each other"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the example model ----------------------------------------------------------

// Model.msh as the programs read it: nodes and elements by position.
struct ExampleMesh {
  // Node k is at index k - 1; the file is taken to list nodes in their number order.
  std::vector<std::pair<double, double>> nodes;
  // Each entry lists 3 or 4 node numbers, one-based.
  std::vector<std::vector<int>> elements;  // node numbers
};

ExampleMesh ReadExampleMesh() {
  ExampleMesh mesh;
  std::istringstream in(ModelInput("Model.msh"));
  std::string line;
  for (int k = 0; k < 4; ++k) std::getline(in, line);
  const std::vector<std::string> counts = Split(line, ',');
  const int element_count = std::stoi(counts[0]);
  const int node_count = std::stoi(counts[1]);
  std::getline(in, line);
  for (int k = 0; k < node_count && std::getline(in, line); ++k) {
    const std::vector<std::string> f = Split(line, ',');
    mesh.nodes.emplace_back(Number(f[1]), Number(f[2]));
  }
  // Skips the two lines between the blocks, which end the node block and open the element block.
  std::getline(in, line);
  std::getline(in, line);
  for (int k = 0; k < element_count && std::getline(in, line); ++k) {
    const std::vector<std::string> f = Split(line, ',');
    const int count = f[1] == "204" ? 4 : 3;
    std::vector<int> nodes;
    for (int n = 0; n < count; ++n) nodes.push_back(std::stoi(f[3 + n]));
    mesh.elements.push_back(nodes);
  }
  return mesh;
}

// results.txt: the node values and the element vectors by number.
struct ExampleResults {
  std::map<int, double> nodes;
  std::map<int, std::vector<double>> elements;
};

// Reads lines "node N value" and "element N bx by bz". N = 0, the end marker, is skipped, as is
// any line that does not start with a word and an integer. Other kinds of record are read but not
// kept.
ExampleResults ReadExampleResults() {
  ExampleResults results;
  std::istringstream in(ModelInput("results.txt"));
  std::string what;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int number = 0;
    if (!(fields >> what >> number) || number == 0) continue;
    std::string a, b, c;
    fields >> a >> b >> c;
    if (what == "node") results.nodes[number] = Number(a);
    if (what == "element") results.elements[number] = {Number(a), Number(b), Number(c)};
  }
  return results;
}

// At the centre of three elements of different regions, a triangle of the
// air and quadrilaterals of the iron and the magnet, the probe's B is the element record's, bit for
// bit, and its potential the mean of the element's node values (the shape functions at the centre;
// the quadrilaterals are rectangles).
TEST(ProbeExample, ValuesAreThoseOfTheResultFiles) {
  TempDir dir;
  WriteModelInputs(dir);
  WriteModelResults(dir);
  const ExampleMesh mesh = ReadExampleMesh();
  const ExampleResults results = ReadExampleResults();
  const int chosen[] = {1, 411, 856};
  std::vector<std::string> arguments = {"-v"};
  std::vector<std::pair<double, double>> centres;
  for (const int element : chosen) {
    double x = 0.0, y = 0.0;
    for (const int node : mesh.elements[element - 1]) {
      x += mesh.nodes[node - 1].first;
      y += mesh.nodes[node - 1].second;
    }
    // The centre is the mean of the element's corners: the centroid for a triangle, and the centre
    // for a rectangle.
    const auto count = static_cast<double>(mesh.elements[element - 1].size());
    centres.emplace_back(x / count, y / count);
    std::ostringstream point;
    // Seventeen significant digits let the centre read back as the same double, so the exact
    // comparisons on x and y hold.
    point.precision(17);
    point << x / count << ',' << y / count;
    arguments.insert(arguments.end(), {"--probe", point.str()});
  }
  ASSERT_EQ(mesh.elements[410].size(), 4u);
  const RunResult run = RunIn(dir.path(), SHEETVIEW_PATH, arguments);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error, "sheetview: probed 3 points, 0 in no element\n");
  const std::vector<ProbeLine> lines = ParseLines(run.standard_output);
  ASSERT_EQ(lines.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("element " + std::to_string(chosen[k]));
    const ProbeLine& line = lines[static_cast<std::size_t>(k)];
    EXPECT_EQ(line.x, centres[k].first);
    EXPECT_EQ(line.y, centres[k].second);
    EXPECT_EQ(line.element, std::to_string(chosen[k]));
    const std::vector<double>& b = results.elements.at(chosen[k]);
    EXPECT_EQ(line.bx, b[0]);
    EXPECT_EQ(line.by, b[1]);
    // The comparison is exact, so the sum is grouped as written; another grouping of the three
    // squares may round differently.
    EXPECT_EQ(line.magnitude, std::sqrt((b[0] * b[0] + b[1] * b[1]) + b[2] * b[2]));
    double mean = 0.0;
    // At a rectangle's centre each bilinear shape function is 1/4, and at a triangle's centroid
    // each linear one is 1/3, so the interpolated potential equals the plain mean of the node
    // values.
    for (const int node : mesh.elements[chosen[k] - 1]) mean += results.nodes.at(node);
    mean /= static_cast<double>(mesh.elements[chosen[k] - 1].size());
    // The tolerance is relative, 1e-12 of the mean; the added 1e-18 keeps the bound above zero
    // when the mean is 0.
    EXPECT_NEAR(line.potential, mean, 1e-12 * std::abs(mean) + 1e-18);
  }
}

}  // namespace
}  // namespace sheet::testing
