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

const std::string kAna =
    Crlf("Check model,,,\n2DIM,,,\n3\n1,AIR,1,1\n2,COIL,2,2\n3,PMAG,3,3,0.0,1.0,0\n1\n1,1,5.0\n");
const std::string kProp = Crlf(
    "3\n1,Air,2,linear,\n1,0,0\n2,1000000,1.2566\n2,Copper,2,linear,\n1,0,0\n2,1000000,1.2566\n"
    "3,Magnet,2,magnet,\n1,-300000,0\n2,0,4000\n");
const std::string kMesh = Crlf(
    "mesh\nfor the check\nunits mm\n3,6\nNodes\n1,0,0,0\n2,10,0,0\n3,10,10,0\n4,0,10,0\n"
    "5,20,0,0\n6,20,10,0\nEnd of nodes\nElements\n1,203,1,1,2,3,0\n2,203,2,1,3,4,0\n"
    "3,204,3,2,5,6,3,0\nEnd of elements\n");

struct CheckCase {
  const char* name;
  std::string ana = kAna;
  std::string prop = kProp;
  std::string mesh = kMesh;
  std::vector<std::string> lines;  // after "sheetprep: "
  bool run_fails = false;          // the last line is the failure of a run
};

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
        "the kind of that row"}},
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
        "has been read to its end: is the point count too small?"}},
      {"RegionWithoutRowAndRowWithoutElement",
       kAna,
       kProp,
       Replaced(kMesh, "3,204,3,", "3,204,4,"),
       {"Model.msh:16:1: element 3 is in region 4, which has no region row in Ana.csv (it has 3)",
        "Ana.csv:6:1: region row 3 (\"PMAG\") is used by no element of Model.msh"}},
  };
}

class ModelCheck : public ::testing::TestWithParam<CheckCase> {
 protected:
  void WriteModel(const TempDir& dir) const {
    dir.Write("Ana.csv", GetParam().ana);
    dir.Write("Prop.csv", GetParam().prop);
    dir.Write("Model.msh", GetParam().mesh);
  }
  std::string Expected(const char* prefix) const {
    std::string text;
    for (const std::string& line : GetParam().lines) text += "sheetprep: " + (prefix + line) + "\n";
    return text;
  }
};

TEST_P(ModelCheck, CheckPrintsEachProblemAndWritesNothing) {
  TempDir dir;
  WriteModel(dir);
  const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"--check"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, Expected(""));
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Ana.csv", "Model.msh", "Prop.csv"}));
}

TEST_P(ModelCheck, VerboseRunWarnsBeforeItsSummaryAndWritesWhatAPlainRunWrites) {
  const bool fails = GetParam().run_fails;
  TempDir plain;
  WriteModel(plain);
  const RunResult quiet = RunIn(plain.path(), SHEETPREP_PATH);
  EXPECT_EQ(quiet.exit_status, fails ? 1 : 0);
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
    EXPECT_EQ(run.standard_error.substr(0, warnings.size()), warnings);
    EXPECT_EQ(run.standard_error.find("sheetprep: wrote the solver files"), warnings.size());
  }
  ASSERT_EQ(verbose.List(), plain.List());
  for (const std::string& name : plain.List()) {
    EXPECT_TRUE(verbose.Read(name) == plain.Read(name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Warnings, ModelCheck, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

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
