// sheetprep --check and the warnings of a run with -v, at the program's
// edge: each case changes one thing in a small, clean model and names the
// lines that must be printed. --check writes nothing and ends with status 1
// when it finds a problem; a run with -v prints the same warnings before its
// summary; a run without -v writes exactly what the run with -v writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// Three region rows, one each of AIR, COIL and PMAG, each naming its own material 1, 2 or 3. One
// coil entry follows for the one COIL row. PMAG's values 0.0, 1.0 give its magnet direction (0,
// 1). Crlf gives every line a CR LF end, so each replacement in Cases() that spans lines must
// write "\r\n".
const std::string kAna =
    Crlf("Check model,,,\n2DIM,,,\n3\n1,AIR,1,1\n2,COIL,2,2\n3,PMAG,3,3,0.0,1.0,0\n1\n1,1,5.0\n");
// Materials 1 and 2 are linear, from (0, 0) to (1e6 A/m, 1.2566 T). Magnet 3 runs from (-300000,
// 0) to (0, 4000), with B in 1e-4 T. MagnetCurveInTesla changes 4000 to 0.4, a remanence of 0.4 ×
// 1e-4 = 4e-05 T. Its slope, 4e-05 T over 300000 A/m, divided by 1.2566e-6, is the 0.000106 in its
// message.
const std::string kProp = Crlf(
    "3\n1,Air,2,linear,\n1,0,0\n2,1000000,1.2566\n2,Copper,2,linear,\n1,0,0\n2,1000000,1.2566\n"
    "3,Magnet,2,magnet,\n1,-300000,0\n2,0,4000\n");
// Six nodes on a millimetre grid and three elements, whose third field is the region row, so each
// region row is used by one element. The COIL region is element 2, the triangle (0,0), (10,10),
// (0,10), of 50 mm² or 5e-05 m². CurrentDensityAboveAnyWinding's 1e6 ampere-turns over it give the
// 2e+10 A/m2 of its message.
const std::string kMesh = Crlf(
    "mesh\nfor the check\nunits mm\n3,6\nNodes\n1,0,0,0\n2,10,0,0\n3,10,10,0\n4,0,10,0\n"
    "5,20,0,0\n6,20,10,0\nEnd of nodes\nElements\n1,203,1,1,2,3,0\n2,203,2,1,3,4,0\n"
    "3,204,3,2,5,6,3,0\nEnd of elements\n");

// A case is the three input texts and the lines a run must print, in the order printed. The
// defaults are the clean texts, though every entry in Cases() gives all three.
struct CheckCase {
  const char* name;
  std::string ana = kAna;
  std::string prop = kProp;
  std::string mesh = kMesh;
  std::vector<std::string> lines;  // after "sheetprep: "
  // When set, a run without --check stops at that last line, and with -v it prints that line
  // alone.
  bool run_fails = false;          // the last line is the failure of a run
};

// coil_count is the warning that follows any change leaving no row that reads exactly "COIL": the
// one coil entry is still counted against zero rows. KindInLowerCase, KindWithTwoLettersSwapped
// and NoSourceAndAKindThatLooksMeant all include it.
std::vector<CheckCase> Cases() {
  const std::string coil_count =
      "Ana.csv:7:1: the coil entry count is 1, but 0 region rows are \"COIL\": one coil entry is "
      "read for each, whatever the count";
  return {
      {"KindInLowerCase",
       Replaced(kAna, "2,COIL", "2,coil"),
       kProp,
       kMesh,
       {"Ana.csv:5:1: region row 2 has the kind \"coil\", which is not \"COIL\": only the exact "
        "text, in capitals, gives a region that meaning",
        coil_count}},
      {"KindWithTwoLettersSwapped",
       Replaced(kAna, "2,COIL", "2,CIOL"),
       kProp,
       kMesh,
       {"Ana.csv:5:1: region row 2 has the kind \"CIOL\", which is not \"COIL\": only the exact "
        "text, in capitals, gives a region that meaning",
        coil_count}},
      {"MaterialWithoutRow",
       kAna,
       Crlf("2\n1,Air,2,linear,\n1,0,0\n2,1000000,1.2566\n3,Magnet,2,magnet,\n1,-300000,0\n"
            "2,0,4000\n"),
       kMesh,
       {"Ana.csv:5:1: region row 2 names material 2, which has no row in Prop.csv: its B-H block "
        "will be empty"}},
      {"MagnetWhoseMaterialTakesAnotherKind",
       Replaced(kAna, "1,AIR,1,1", "1,AIR,3,3"),
       kProp,
       kMesh,
       {"Ana.csv:6:1: region row 3 is a magnet (PMAG), but material 3 gets no magnet value: "
        "material 3 is first named by region row 1, which is not \"PMAG\", and a material takes "
        "the kind of that row",
        "Prop.csv:9:1: material 3: the B-H curve of a material that is not a magnet must start "
        "at (0, 0), and its first point is (-3e+05, 0): sheetsolve refuses the curve"}},
      {"CoilCountOffByOne",
       Replaced(kAna, "\r\n1\r\n1,1,5.0", "\r\n2\r\n1,1,5.0"),
       kProp,
       kMesh,
       {"Ana.csv:7:1: the coil entry count is 2, but 1 region row is \"COIL\": one coil entry is "
        "read for each, whatever the count"}},
      {"NotTwoDimensional",
       Replaced(kAna, "2DIM", "3DIM"),
       kProp,
       kMesh,
       {"Ana.csv:2:1: line 2 begins with \"3DIM\", not \"2DIM\": the solver files will say that "
        "the model is not two-dimensional"}},
      {"PointCountTooLarge",
       kAna,
       Replaced(kProp, "1,Air,2,", "1,Air,3,"),
       kMesh,
       {"Prop.csv:5:1: material 1 (point count 3, line 2) reads this line, which looks like the "
        "head line of a material, as its point 3: is the point count too large?",
        "Prop.csv:5:3: expected the first value of material 1 (point 3 of 3), found \"Copper\""},
       true},
      {"PointCountTooSmall",
       kAna,
       Replaced(kProp, "1,Air,2,", "1,Air,1,"),
       kMesh,
       {"Ana.csv:6:1: region row 3 names material 3, which has no row in Prop.csv: its B-H "
        "block will be empty",
        "Ana.csv:6:1: region row 3 is a magnet (PMAG), but material 3 gets no magnet value: "
        "material 3 has no row in Prop.csv",
        "Prop.csv:4:1: this line looks like a point line, but material 1 (point count 1, line 2) "
        "has been read to its end: is the point count too small?",
        "Prop.csv:2:1: material 1: the B-H curve has one point; a linear material takes two, (0, "
        "0) and (H, B), and a nonlinear one more: sheetsolve refuses the curve",
        "Prop.csv:4:1: material 2: the B-H curve has one point; a linear material takes two, (0, "
        "0) and (H, B), and a nonlinear one more: sheetsolve refuses the curve"}},
      {"RegionWithoutRowAndRowWithoutElement",
       kAna,
       kProp,
       Replaced(kMesh, "3,204,3,", "3,204,4,"),
       {"Model.msh:16:1: element 3 is in region 4, which has no region row in Ana.csv (it has 3)",
        "Ana.csv:6:1: region row 3 (\"PMAG\") is used by no element of Model.msh"}},
      {"CurveWhereHGoesBackAndBFalls",
       kAna,
       Replaced(kProp, "2,Copper,2,linear,\r\n1,0,0\r\n2,1000000,1.2566",
                "2,Iron,4,nonlinear,\r\n1,0,0\r\n2,100,0.5\r\n3,50,0.9\r\n4,400,0.8"),
       kMesh,
       {"Prop.csv:8:1: material 2: H must rise from point to point, and H falls from 100 to 50 "
        "between points 2 and 3: sheetsolve refuses the curve",
        "Prop.csv:9:1: material 2: B must rise with H, and B falls from 0.9 to 0.8 between "
        "points 3 and 4: sheetsolve refuses the curve"}},
      {"PointsThatTheSolverFilesMakeEqual",
       kAna,
       Replaced(kProp, "2,Copper,2,linear,\r\n1,0,0\r\n2,1000000,1.2566",
                "2,Iron,3,nonlinear,\r\n1,0,0\r\n2,100,0.5\r\n3,100.0000001,0.9"),
       kMesh,
       {"Prop.csv:8:1: material 2: H must rise from point to point, and H stays at 100 (to the "
        "six digits that the solver files hold) between points 2 and 3: sheetsolve refuses the "
        "curve"}},
      {"CurveOffTheOrigin",
       kAna,
       Replaced(kProp, "2,Copper,2,linear,\r\n1,0,0", "2,Copper,2,linear,\r\n1,10,0.1"),
       kMesh,
       {"Prop.csv:6:1: material 2: the B-H curve of a material that is not a magnet must start "
        "at (0, 0), and its first point is (10, 0.1): sheetsolve refuses the curve"}},
      {"MagnetWithoutDirection",
       Replaced(kAna, "3,PMAG,3,3,0.0,1.0,0", "3,PMAG,3,3,0.0,0,0"),
       kProp,
       kMesh,
       {"Ana.csv:6:12: region row 3 is a magnet whose direction (0, 0) has no length: sheetsolve "
        "refuses it; the two values give the direction of its remanence (0, 1: along +y)"}},
      {"MagnetMaterialInARegionThatIsNoMagnet",
       Crlf("Check model,,,\n2DIM,,,\n3\n1,PMAG,3,3,0.0,1.0,0\n2,COIL,2,2\n3,AIR,3,3\n1\n"
            "1,1,5.0\n"),
       kProp,
       kMesh,
       {"Ana.csv:6:1: region row 3 is made of material 3, a magnet's (region row 1, which names "
        "it first, is \"PMAG\"), but is not \"PMAG\" itself: it has no magnet direction, and "
        "sheetsolve refuses it; give the magnet a material number of its own"}},
      {"MagnetCurveInTesla",
       kAna,
       Replaced(kProp, "2,0,4000", "2,0,0.4"),
       kMesh,
       {"Prop.csv:10:1: material 3 is a magnet of remanence 4e-05 T (its last B, 0.4, in 1e-4 "
        "T), below 0.01 T: is its curve in tesla? A magnet's B is entered in 1e-4 T (12000 for "
        "1.2 T)",
        "Prop.csv:10:1: material 3 is a magnet of recoil permeability 0.000106 (the slope of its "
        "last two points, B in 1e-4 T), below 1: is its curve in tesla? A magnet's B is entered "
        "in 1e-4 T (12000 for 1.2 T)"}},
      {"LinearMaterialBelowVacuum",
       kAna,
       Replaced(kProp, "2,Copper,2,linear,\r\n1,0,0\r\n2,1000000,1.2566",
                "2,Copper,2,linear,\r\n1,0,0\r\n2,1000000,0.0012566"),
       kMesh,
       {"Prop.csv:7:1: material 2 is linear with a relative permeability of 0.001 (B 0.0012566 T "
        "at H 1e+06 A/m), below 0.99: only a diamagnet goes below 1, and by a little; is B in "
        "another unit than the tesla?"}},
      {"CurrentDensityAboveAnyWinding",
       Replaced(kAna, "1,1,5.0", "1,1,1e6"),
       kProp,
       kMesh,
       {"Ana.csv:8:5: coil entry 1 gives region row 2 1e+06 ampere-turns over 5e-05 m2 of "
        "Model.msh: 2e+10 A/m2, above 1e9 A/m2 (a copper winding carries some 1e6): is the "
        "current, or the mesh's unit (millimetres), wrong?"}},
      {"NoSourceAndAKindThatLooksMeant",
       Replaced(Replaced(kAna, "2,COIL", "2,COILS"), "3,PMAG,3,3,0.0,1.0,0", "3,Magnet,1,1"),
       kProp,
       kMesh,
       {coil_count,
        "Ana.csv: the model has no source, no \"COIL\" row with a current and no \"PMAG\" row "
        "with a magnet: its field is zero; region row 2 has the kind \"COILS\", not \"COIL\""}},
  };
}

// Both parameterized tests write the case's model into a fresh TempDir and compare standard error
// with Expected.
class ModelCheck : public ::testing::TestWithParam<CheckCase> {
 protected:
  void WriteModel(const TempDir& dir) const {
    dir.Write("Ana.csv", GetParam().ana);
    dir.Write("Prop.csv", GetParam().prop);
    dir.Write("Model.msh", GetParam().mesh);
  }
  std::string Expected(const char* prefix) const {
    std::string text;
    // The parentheses make prefix + line a std::string first. "sheetprep: " + prefix alone would
    // add two character pointers, which does not compile.
    for (const std::string& line : GetParam().lines) text += "sheetprep: " + (prefix + line) + "\n";
    return text;
  }
};

// --check must end with status 1, print on standard error only, and leave the directory holding
// just the three inputs it was given.
TEST_P(ModelCheck, CheckPrintsEachProblemAndWritesNothing) {
  TempDir dir;
  WriteModel(dir);
  const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"--check"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, Expected(""));
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", "Prop.csv"}));
}

// Runs the same model in two directories, without and with -v, so that the files each run writes
// can be compared name by name.
TEST_P(ModelCheck, VerboseRunWarnsBeforeItsSummaryAndWritesWhatAPlainRunWrites) {
  const bool fails = GetParam().run_fails;
  TempDir plain;
  WriteModel(plain);
  const RunResult quiet = RunIn(plain.path(), SHEETPREP_PATH);
  EXPECT_EQ(quiet.exit_status, fails ? 1 : 0);
  // Even when the run fails, a run without -v prints nothing to standard error.
  EXPECT_EQ(quiet.standard_error, "");

  TempDir verbose;
  WriteModel(verbose);
  const RunResult run = RunIn(verbose.path(), SHEETPREP_PATH, {"-v"});
  if (fails) {
    // A run that fails says only where: the warnings come with a summary.
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error, "sheetprep: " + GetParam().lines.back() + "\n");
  } else {
    EXPECT_EQ(run.exit_status, 0);
    const std::string warnings = Expected("warning: ");
    // The warnings must come first, and the find places the summary line right where they end,
    // with no other text between.
    EXPECT_EQ(run.standard_error.substr(0, warnings.size()), warnings);
    EXPECT_EQ(run.standard_error.find("sheetprep: wrote the solver files"), warnings.size());
  }
  // ASSERT, so the loop below runs only over identical lists of names. For a failing case these
  // are whatever both runs left.
  ASSERT_EQ(verbose.List(), plain.List());
  for (const std::string& name : plain.List()) {
    EXPECT_TRUE(verbose.Read(name) == plain.Read(name)) << name;
  }
}

// Cases() runs once here. Each name becomes the suffix of a test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Warnings, ModelCheck, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Both the small model of this file and the full example model must pass --check silently, and the
// directory must still hold three entries afterwards.
TEST(ModelCheck, CleanModelsPassAndWriteNothing) {
  for (const bool example : {false, true}) {
    TempDir dir;
    if (example) {
      WriteModelInputs(dir);
    } else {
      dir.Write("Ana.csv", kAna);
      dir.Write("Prop.csv", kProp);
      dir.Write("Model.msh", kMesh);
    }
    const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"--check"});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(dir.List().size(), 3u);
  }
}

TEST(ModelCheck, FailureOfAnEarlyFileIsTheOneProblem) {
  TempDir dir;
  dir.Write("Ana.csv", Replaced(kAna, "1,AIR,1,1", "1,AIR,x,1"));
  const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"--check"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error,
            "sheetprep: Ana.csv:4:7: expected the first material number of region row 1, found "
            "\"x\"\n");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv"}));
}

}  // namespace
}  // namespace sheet::testing
