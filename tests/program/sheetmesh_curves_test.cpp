// sheetmesh's Model.bnd and Bnd.csv: the physical curves' edges and the
// $Periodic node pairs of a Gmsh mesh, written beside Model.msh and compared
// whole (tests/fixtures/gmsh/periodic_curves.geo in Gmsh's four encodings);
// each refusal with its message; the file put in place with Model.msh, or
// an old one removed when the mesh has no curves; the starting Bnd.csv of
// --sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// Runs sheetmesh with the test directory as its working directory, so the relative names in
// `arguments` resolve there and the tests read Model.bnd, Bnd.csv and the rest back from the same
// place.
RunResult Mesh(const TempDir& dir, const std::vector<std::string>& arguments) {
  return RunIn(dir.path(), SHEETMESH_PATH, arguments);
}

// Reads a Gmsh fixture from GMSH_FIXTURES_DIR, a directory the build passes in; the name carries
// the encoding suffix, as in "periodic_curves-41a.msh".
std::string Fixture(const std::string& name) {
  return ReadFile(std::string(GMSH_FIXTURES_DIR) + "/" + name);
}

// Replaces only the first occurrence of `from`. When it is missing, the test is marked failed but
// goes on with the text unchanged, so a case built on a stale snippet shows up as a failure rather
// than as a silent pass.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "\"" << from << "\" is not in the file";
    return text;
  }
  return text.replace(at, from.size(), to);
}

// ---- the fixture: an L-shaped sector, two periodic pairs ------------------

std::string SectorBoundary(const std::string& mesh) {
  // The Model.bnd expected of the sector, with CR LF line ends. After a header naming the input,
  // each curve gives its tag, its edge count and its name, then one "node,node" line per edge,
  // chained end to start. Each periodic link gives its pair count, its slave curve, its master
  // curve and its map, then one "slave node,master node" line per pair. The first link, for
  // instance, announces 3 pairs and lists 4,2 then 5,3 then 12,10.
  return Crlf("Boundary curves of " + mesh +
              "\nCurves,5\n"
              "1,4,bottom\n1,7\n7,8\n8,9\n9,2\n"
              "2,2,step right\n2,10\n10,3\n"
              "3,4,rim\n3,11\n11,4\n5,13\n13,6\n"
              "4,2,step top\n4,12\n12,5\n"
              "5,4,left\n6,14\n14,15\n15,16\n16,1\n"
              "Periodic,2\n"
              "3,4,2,1,0,0,1,-1,1\n4,2\n5,3\n12,10\n"
              "5,6,1,6.123233995736766e-17,-1,1,6.123233995736766e-17,0,0\n"
              "1,1\n6,2\n14,9\n15,8\n16,7\n"
              "End\n");
}

// The Bnd.csv that --sheet starts from for the sector: each periodic curve gets a row naming its
// partner, both ways round, and "rim", the one curve that is not periodic, gets "zero".
const std::string kSectorSheet = Crlf(
    "Curve,Condition,Values\nbottom,periodic,left\nstep right,periodic,step top\nrim,zero\n"
    "step top,periodic,step right\nleft,periodic,bottom\n");

// Gmsh's four encodings give the same curves, edges and pairs.
TEST(SheetMeshCurves, WritesModelBndFromEveryEncoding) {
  // The suffixes name the MSH version (4.1 or 2.2) and the form ("a" for ASCII, "b" for binary).
  // All four must give the same Model.bnd and Bnd.csv, apart from the input name in the header.
  for (const char* encoding : {"41a", "41b", "22a", "22b"}) {
    const std::string name = std::string("periodic_curves-") + encoding + ".msh";
    SCOPED_TRACE(name);
    TempDir dir;
    dir.Write(name, Fixture(name));
    const RunResult run = Mesh(dir, {"-v", "--sheet", name});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    // Looked for as a part of the -v report: its opening lines, about Model.msh itself, are left
    // to the other tests.
    EXPECT_NE(run.standard_error.find("\n  wrote Model.bnd: 5 curves, 2 periodic pairs\n"
                                      "  wrote Ana.csv to fill in: 1 region rows, 0 COIL and 0 "
                                      "PMAG\n"
                                      "  wrote Bnd.csv to fill in: 5 curve rows, 4 of them "
                                      "periodic\n"),
              std::string::npos)
        << run.standard_error;
    // The header names the mesh file given on the command line, which is why the expected text is
    // built from `name`.
    EXPECT_EQ(dir.Read("Model.bnd"), SectorBoundary(name));
    EXPECT_EQ(dir.Read("Bnd.csv"), kSectorSheet);
    // Nothing else is left in the directory: Model.bnd is written under its fixed name beside
    // Model.msh, and no temporary file remains.
    EXPECT_EQ(dir.List(),
              (std::vector<std::string>{"Ana.csv", "Bnd.csv", "Model.bnd", "Model.msh", name}));
  }
}

// ---- a hand-made mesh: two squares, curves below, above and at the sides
// (those without names), the sides periodic by a translation (master left,
// slave right)

const std::string kNames =
    "$PhysicalNames\n3\n1 1 \"bottom\"\n1 2 \"top\"\n2 3 \"iron\"\n$EndPhysicalNames\n";
// One periodic link as MSH 2.2 writes it. Curve 2, the right side, is the slave of curve 4, the
// left side. Its 4x4 affine map, row by row, shifts x by 2. The pairs give the slave node first:
// node 3 at (2, 0) goes with node 1 at (0, 0), and node 6 at (2, 1) with node 4 at (0, 1).
const std::string kPeriodic =
    "$Periodic\n1\n1 2 4\nAffine 1 0 0 2 0 1 0 0 0 0 1 0 0 0 0 1\n2\n3 1\n6 4\n$EndPeriodic\n";
const std::string kTwoSquares = "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n" + kNames +
                                "$Nodes\n7\n"
                                "1 0 0 0\n2 1 0 0\n3 2 0 0\n4 0 1 0\n5 1 1 0\n6 2 1 0\n7 5 5 0\n"
                                "$EndNodes\n"
                                "$Elements\n8\n"
                                "1 1 2 1 1 1 2\n"
                                "2 1 2 1 1 2 3\n"
                                "3 1 2 2 3 5 4\n"
                                "4 1 2 2 3 6 5\n"
                                "5 3 2 3 1 1 2 5 4\n"
                                "6 3 2 3 1 2 3 6 5\n"
                                "7 1 2 4 4 4 1\n"
                                "8 1 2 5 2 3 6\n"
                                "$EndElements\n" +
                                kPeriodic;

// Model.bnd for kTwoSquares. The bottom edges run left to right and the top ones right to left, so
// each edge has its square on its left. `translation` is the map's x shift: 2 as drawn, and 2000
// under --scale 1000, because the map is written in millimetres like the coordinates.
std::string TwoSquaresBoundary(const std::string& translation = "2") {
  return Crlf(
      "Boundary curves of squares.msh\nCurves,4\n1,2,bottom\n1,2\n2,3\n2,2,top\n5,4\n6,5\n"
      "4,1,curve 4\n4,1\n5,1,curve 5\n3,6\n"
      "Periodic,1\n2,2,4,1,0,0,1," +
      translation + ",0\n3,1\n6,4\nEnd\n");
}

// Each case converts squares.msh without -v, so a success prints nothing, and Model.bnd is
// compared whole.
TEST(SheetMeshCurves, WritesTheCurvesInTheirElementsDirectionAndTheMapInMillimetres) {
  // A case holds a label for the trace, the mesh text, the options put before the file name, and
  // the Model.bnd expected.
  const struct {
    const char* label;
    std::string mesh;
    std::vector<std::string> options;
    std::string boundary;
  } cases[] = {
      {"as drawn", kTwoSquares, {}, TwoSquaresBoundary()},
      {"scaled", kTwoSquares, {"--scale", "1000"}, TwoSquaresBoundary("2000")},
      // The lines drawn the other way round: each edge still has its
      // element on its left.
      {"lines reversed",
       Replace(Replace(kTwoSquares, "1 1 2 1 1 1 2\n", "1 1 2 1 1 2 1\n"), "3 1 2 2 3 5 4\n",
               "3 1 2 2 3 4 5\n"),
       {},
       TwoSquaresBoundary()},
      // A curve entity in two physical curves gives its edges to both; MSH
      // 2.2 writes its lines once per group.
      {"a curve in two groups",
       Replace(Replace(kTwoSquares, "$Elements\n8\n", "$Elements\n9\n"), "2 1 2 1 1 2 3\n",
               "2 1 2 1 1 2 3\n9 1 2 2 1 2 3\n"),
       {},
       Replace(TwoSquaresBoundary(), "2,2,top\r\n", "2,3,top\r\n2,3\r\n")},
      {"$Periodic before the nodes",
       Replace(kTwoSquares.substr(0, kTwoSquares.size() - kPeriodic.size()), "$Nodes\n",
               kPeriodic + "$Nodes\n"),
       {},
       TwoSquaresBoundary()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write("squares.msh", c.mesh);
    // The options come first and the mesh file last.
    std::vector<std::string> arguments = c.options;
    arguments.push_back("squares.msh");
    const RunResult run = Mesh(dir, arguments);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(dir.Read("Model.bnd"), c.boundary);
  }
}

// The curves and pairs go beside the -o file, under its name with .bnd.
TEST(SheetMeshCurves, PutsModelBndBesideTheOutput) {
  // -o names the converted mesh. The boundary file takes that path with its last extension, if
  // there is one, replaced by .bnd: "out/x.y.msh" keeps ".y", and the dot in the directory "out.d"
  // is not taken for an extension.
  const struct {
    std::string output;
    std::string boundary;
  } cases[] = {
      {"out/x.msh", "out/x.bnd"},
      {"out/x", "out/x.bnd"},
      {"out/x.y.msh", "out/x.y.bnd"},
      {"out.d/x", "out.d/x.bnd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    TempDir dir;
    // Both directories are made beforehand; each case writes into one of them.
    std::filesystem::create_directory(dir / "out");
    std::filesystem::create_directory(dir / "out.d");
    dir.Write("squares.msh", kTwoSquares);
    const RunResult run = Mesh(dir, {"-v", "-o", c.output, "squares.msh"});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_NE(run.standard_error.find("\n  wrote " + c.boundary + ": 4 curves, 1 periodic pair"),
              std::string::npos)
        << run.standard_error;
    EXPECT_EQ(dir.Read(c.boundary), TwoSquaresBoundary());
    // With -o, the boundary file goes only beside the output, and no Model.bnd appears in the
    // working directory.
    EXPECT_FALSE(dir.Exists("Model.bnd"));
  }
}

// A mesh without curves converts as before, and an old Model.bnd, which
// belonged to the mesh replaced, goes with it.
TEST(SheetMeshCurves, WritesNoModelBndWithoutCurvesAndRemovesAnOldOne) {
  // These fixtures carry no physical curves, so sheetmesh writes Model.msh and Ana.csv but neither
  // Model.bnd nor Bnd.csv.
  for (const char* fixture : {"c_core", "gaps", "no_groups", "recombined", "reversed"}) {
    for (const char* encoding : {"41a", "41b", "22a", "22b"}) {
      const std::string name = std::string(fixture) + "-" + encoding + ".msh";
      SCOPED_TRACE(name);
      TempDir dir;
      dir.Write(name, Fixture(name));
      // A leftover from an earlier conversion. The listing expected below has no Model.bnd, so the
      // run must remove it.
      dir.Write("Model.bnd", "old\r\n");
      const RunResult run = Mesh(dir, {"--sheet", name});
      ASSERT_EQ(run.exit_status, 0) << run.standard_error;
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", name}));
    }
  }
}

// Model.bnd and Model.msh are replaced together or not at all.
TEST(SheetMeshCurves, AFailureLeavesTheOldFilesAsTheyWere) {
  // Each mesh fails at a different stage of the run, so the old files must survive a failure found
  // early as well as one found after writing has begun.
  const std::vector<std::string> failing = {
      Replace(kTwoSquares, "6 4\n$EndPeriodic", "6 99\n$EndPeriodic"),  // the first pass
      Replace(kTwoSquares, "2 1 2 1 1 2 3\n", "2 1 2 1 1 2 5\n"),       // while writing
      Replace(kTwoSquares, "6 2 1 0\n", "6 1 1 0\n"),                   // an element without area
  };
  for (const std::string& mesh : failing) {
    // Run once with no Model.bnd beforehand and once with one: the failure must neither create the
    // file nor touch an existing one.
    for (const bool curves_before : {false, true}) {
      TempDir dir;
      dir.Write("Model.msh", "old mesh\r\n");
      if (curves_before) dir.Write("Model.bnd", "old curves\r\n");
      dir.Write("squares.msh", mesh);
      EXPECT_EQ(Mesh(dir, {"squares.msh"}).exit_status, 1);
      EXPECT_EQ(dir.Read("Model.msh"), "old mesh\r\n");
      EXPECT_EQ(dir.Exists("Model.bnd"), curves_before);
      if (curves_before) {
        EXPECT_EQ(dir.Read("Model.bnd"), "old curves\r\n");
      }
      // The count is Model.msh and squares.msh, plus Model.bnd when it was there before: no
      // temporary file is left behind.
      EXPECT_EQ(dir.List().size(), curves_before ? 3u : 2u);
    }
  }
}

// ---- --sheet: Bnd.csv ------------------------------------------------------

TEST(SheetMeshCurves, SheetWritesBndCsvOnlyWhereThereIsNone) {
  // The periodic sides are physical curves: a periodic row each; the rest
  // "zero".
  TempDir dir;
  dir.Write("squares.msh", kTwoSquares);
  // Without -v a successful run says nothing, so only the exit status is checked here.
  ASSERT_EQ(Mesh(dir, {"--sheet", "squares.msh"}).exit_status, 0);
  // Bottom and top are not periodic, so they get "zero". The two sides each name the other, under
  // the names sheetmesh gives unnamed physical curves.
  EXPECT_EQ(dir.Read("Bnd.csv"), Crlf("Curve,Condition,Values\nbottom,zero\ntop,zero\n"
                                      "curve 4,periodic,curve 5\ncurve 5,periodic,curve 4\n"));

  const std::string mine = "my own conditions\r\n";
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "-v" : "plain");
    TempDir kept;
    kept.Write("squares.msh", kTwoSquares);
    kept.Write("Bnd.csv", mine);
    std::vector<std::string> arguments = {"--sheet", "squares.msh"};
    if (verbose) arguments.insert(arguments.begin(), "-v");
    const RunResult run = Mesh(kept, arguments);
    EXPECT_EQ(run.exit_status, 0);
    const std::string said = "sheetmesh: Bnd.csv exists: left as it is\n";
    EXPECT_EQ(run.standard_error.substr(0, said.size()), said) << run.standard_error;
    // Without -v the note is the whole of standard error; with -v the report follows it.
    EXPECT_EQ(run.standard_error.size() == said.size(), !verbose) << run.standard_error;
    EXPECT_EQ(run.standard_error.find("wrote Bnd.csv"), std::string::npos);
    EXPECT_EQ(kept.Read("Bnd.csv"), mine);
    // Bnd.csv is kept as it was, while Model.bnd, Model.msh and Ana.csv are still written.
    EXPECT_EQ(kept.List(), (std::vector<std::string>{"Ana.csv", "Bnd.csv", "Model.bnd", "Model.msh",
                                                     "squares.msh"}));
  }

  // Periodic curves without physical curves: no condition can name them,
  // so no Model.bnd and no rows.
  TempDir periodic_only;
  // Only the two quadrilaterals stay. The count drops from 8 to 2, and the two replacements below
  // remove the six line elements, while $Periodic still links curves 2 and 4.
  std::string mesh = Replace(kTwoSquares, "$Elements\n8\n", "$Elements\n2\n");
  mesh = Replace(mesh, "1 1 2 1 1 1 2\n2 1 2 1 1 2 3\n3 1 2 2 3 5 4\n4 1 2 2 3 6 5\n", "");
  mesh = Replace(mesh, "7 1 2 4 4 4 1\n8 1 2 5 2 3 6\n", "");
  periodic_only.Write("squares.msh", mesh);
  ASSERT_EQ(Mesh(periodic_only, {"--sheet", "squares.msh"}).exit_status, 0);
  EXPECT_FALSE(periodic_only.Exists("Model.bnd"));
  EXPECT_FALSE(periodic_only.Exists("Bnd.csv"));
}

// ---- refusals ---------------------------------------------------------------

TEST(SheetMeshCurves, RefusesCurvesAndPairsItCannotWrite) {
  // The end shared by the two messages about an edge off the outline.
  const std::string boundary =
      ", not on the mesh's boundary: a physical curve must lie on the outline of the mesh or the "
      "edge of a hole";
  // The 4.1 ASCII sector. The 4.1 cases below find its link 4 through `turn` and replace it.
  const std::string sector = Fixture("periodic_curves-41a.msh");
  // The text of periodic link 4 in that fixture: its dimension, slave and master line, and its
  // line of 16 affine values.
  const std::string turn = "1 4 2\n16 1 0 0 -1 0 1 0 1 0 0 1 0 0 0 0 1\n";
  // In the tolerance cases the limit is 1e-7 of the model's size of 2 mm, that is 2e-7 mm. A node
  // 0.5 mm off is far beyond it. Moving node 6 to y = 1.00000025 puts it 2.5e-7 mm off its mapped
  // place, just beyond.
  const struct {
    const char* label;
    std::string file;
    std::string mesh;
    std::string message;  // after "sheetmesh: FILE"
  } cases[] = {
      {"an edge inside the mesh", "squares.msh",
       Replace(kTwoSquares, "2 1 2 1 1 2 3\n", "2 1 2 1 1 2 5\n"),
       ":23:1: physical curve 1 (\"bottom\"): its edge from node 2 at (1, 0) mm to node 5 at (1, "
       "1) mm is a side of 2 elements" +
           boundary},
      {"an edge of no element", "squares.msh",
       Replace(kTwoSquares, "1 1 2 1 1 1 2\n", "1 1 2 1 1 1 5\n"),
       ":22:1: physical curve 1 (\"bottom\"): its edge from node 1 at (0, 0) mm to node 5 at (1, "
       "1) mm is a side of no triangle or quadrilateral" +
           boundary},
      {"an edge to a node of no element, scaled", "squares.msh",
       Replace(kTwoSquares, "4 1 2 2 3 6 5\n", "4 1 2 2 3 6 7\n"),
       ":25:1: physical curve 2 (\"top\"): its edge from node 6 at (2000, 1000) mm to node 7 at "
       "(5000, 5000) mm is a side of no triangle or quadrilateral" +
           boundary},
      {"a line of a node not in $Nodes", "squares.msh",
       Replace(kTwoSquares, "1 1 2 1 1 1 2\n", "1 1 2 1 1 1 99\n"),
       ":22:1: element 1 refers to node 99, which is not in $Nodes"},
      {"two curves of one name", "squares.msh",
       Replace(kTwoSquares, "1 2 \"top\"", "1 2 \"bottom \""),
       ": physical curves 1 and 2 are both named \"bottom\": Model.bnd and Bnd.csv know a curve "
       "by its name; give each physical curve a name of its own"},
      {"an unnamed curve and one named as sheetmesh names it", "squares.msh",
       Replace(kTwoSquares, "3\n1 1 \"bottom\"\n1 2 \"top\"\n", "2\n1 1 \"curve 2\"\n"),
       ": physical curves 1 and 2 are both named \"curve 2\": Model.bnd and Bnd.csv know a "
       "curve by its name; give each physical curve a name of its own"},
      {"a node off the map", "squares.msh",
       Replace(kTwoSquares, "Affine 1 0 0 2 0", "Affine 1 0 0 2.5 0"),
       ":36:1: periodic curve 2 (master curve 4): node 3 at (2, 0) mm lies 0.5 mm from (2.5, 0) "
       "mm, where the map puts its master node 1 at (0, 0) mm, more than 1e-07 of the model's "
       "size 2 mm"},
      {"a node just beyond the tolerance", "squares.msh",
       Replace(kTwoSquares, "6 2 1 0\n", "6 2 1.00000025 0\n"),
       ":37:1: periodic curve 2 (master curve 4): node 6 at (2, 1.00000025) mm lies "
       "2.500000000349445e-07 mm from (2, 1) mm, where the map puts its master node 4 at (0, "
       "1) mm, more than 1e-07 of the model's size 2 mm"},
      {"curves of different node counts", "squares.msh",
       Replace(Replace(kTwoSquares, "$Elements\n8\n", "$Elements\n9\n"), "8 1 2 5 2 3 6\n",
               "8 1 2 5 2 3 6\n9 1 2 5 2 6 7\n"),
       ":34:1: periodic curve 2 (master curve 4): the curves have different node counts, 3 and "
       "2: a periodic curve's nodes pair off one to one with its master's"},
      {"a periodic node of no element", "squares.msh",
       Replace(kTwoSquares, "6 4\n$End", "7 4\n$End"),
       ":37:1: periodic curve 2 (master curve 4): node 7 is a node of no triangle or "
       "quadrilateral"},
      {"a periodic node not in $Nodes", "squares.msh",
       Replace(kTwoSquares, "6 4\n$End", "6 99\n$End"),
       ":37:1: periodic curve 2 (master curve 4): master node 99 is not in $Nodes"},
      {"a pair without its map", "squares.msh",
       Replace(kTwoSquares, "Affine 1 0 0 2 0 1 0 0 0 0 1 0 0 0 0 1\n", ""),
       ":33:1: periodic curve 2 (master curve 4) comes without its affine map: sheetmesh needs "
       "the map from master to slave (Periodic Curve {...} = {...} Translate {...} or Rotate "
       "{...})"},
      {"2.2: an affine line of 15 values", "squares.msh",
       Replace(kTwoSquares, "0 0 0 1\n2\n3 1", "0 0 1\n2\n3 1"),
       ":34:37: expected an affine value of periodic link 1, found a line end"},
      {"2.2: neither Affine nor a count", "squares.msh",
       Replace(kTwoSquares, "Affine 1 0", "Afine 1 0"),
       ":34:1: expected \"Affine\" or the number of node pairs of periodic link 1, found "
       "\"Afine\""},
      {"a second $Periodic", "squares.msh", kTwoSquares + "$Periodic\n0\n$EndPeriodic\n",
       ":39:1: a second $Periodic section"},
      {"4.1: a node off the turned map", "periodic_curves-41a.msh",
       Replace(sector, turn, "1 4 2\n16 1 0 0 -1.5 0 1 0 1 0 0 1 0 0 0 0 1\n"),
       ":170:1: periodic curve 4 (master curve 2): node 4 at (1, 1) mm lies 0.5 mm from (0.5, 1) "
       "mm, where the map puts its master node 2 at (2, 0) mm, more than 1e-07 of the model's "
       "size 2 mm"},
      {"4.1: 3 affine values", "periodic_curves-41a.msh", Replace(sector, turn, "1 4 2\n3 1 0 0\n"),
       ":168:1: expected the number of affine values of periodic link 4 (0 or 16), found 3"},
      {"4.1: no affine values", "periodic_curves-41a.msh", Replace(sector, turn, "1 4 2\n0\n"),
       ":167:1: periodic curve 4 (master curve 2) comes without its affine map: sheetmesh needs "
       "the map from master to slave (Periodic Curve {...} = {...} Translate {...} or Rotate "
       "{...})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write(c.file, c.mesh);
    std::vector<std::string> arguments = {"-v", c.file};
    // Only the case labelled "scaled" runs with --scale 1000, which is why its coordinates read
    // (2000, 1000) and (5000, 5000).
    if (std::string(c.label).find("scaled") != std::string::npos) {
      arguments.insert(arguments.begin(), {"--scale", "1000"});
    }
    // -v makes each refusal print its message, which is compared whole.
    const RunResult run = Mesh(dir, arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error, "sheetmesh: " + c.file + c.message + "\n");
    // A refusal writes nothing: neither Model.msh nor Model.bnd.
    EXPECT_EQ(dir.List(), std::vector<std::string>{c.file});
  }
}

}  // namespace
}  // namespace sheet::testing
