// sheetsolve at the program's edge: the example's solver files solved and
// read on by sheetpost; solver files that do not make a model refused, each
// with its message, and the earlier result files left as they were; the
// command line's own options.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"
#include "tests/support/usage_cases.h"
#include "tests/support/usage_lines.h"

namespace sheet::testing {
namespace {

const std::vector<std::string> kResults = {"at-nresl-struct.tmp", "at-eresl-struct.tmp",
                                           "t-felm-cntr.tmp", "t-felm-vole.tmp"};

// The example's solver files, as sheetprep writes them.
void PrepareExample(const TempDir& dir) {
  WriteModelInputs(dir);
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH);
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
}

TEST(Sheetsolve, SolvesTheExampleForSheetpost) {
  TempDir dir;
  PrepareExample(dir);
  const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
  ASSERT_EQ(solve.exit_status, 0) << solve.standard_error;
  EXPECT_NE(solve.standard_error.find("sheetsolve: step 1: residual "), std::string::npos);
  EXPECT_NE(solve.standard_error.find("sheetsolve: solved 1271 nodes and 1962 elements in "),
            std::string::npos);
  // One record per node and element, and the end markers.
  EXPECT_EQ(dir.Read("at-nresl-struct.tmp").size(), 16u * (1271 + 1));
  EXPECT_EQ(dir.Read("at-eresl-struct.tmp").size(), 112u * (1962 + 1));
  EXPECT_EQ(dir.Read("t-felm-cntr.tmp").size(), 28u * 1962);
  EXPECT_EQ(dir.Read("t-felm-vole.tmp").size(), 12u * 1962);
  const RunResult post = RunIn(dir.path(), SHEETPOST_PATH, {"-v"});
  EXPECT_EQ(post.exit_status, 0);
  EXPECT_EQ(post.standard_error,
            "sheetpost: wrote Model_post.pst with 1271 node results and 1962 element results\n");
  // Without -v it says nothing.
  const RunResult quiet = RunIn(dir.path(), SHEETSOLVE_PATH);
  EXPECT_EQ(quiet.exit_status, 0);
  EXPECT_EQ(quiet.standard_error, "");
}

struct SolveFailure {
  const char* name;
  const char* file;  // the solver file changed, or "" for none
  std::string from, to;
  std::vector<std::string> arguments;
  std::string message;  // the last line, after "sheetsolve: "
};

std::vector<SolveFailure> Failures() {
  return {
      {"NotTwoDimensional",
       "t-dimension-data.txt",
       "0",
       "1",
       {},
       "t-dimension-data.txt:1:1: the model is not two-dimensional (the flag is 1: line 2 of "
       "Ana.csv is not \"2DIM\"); sheetsolve solves such a model only as an axisymmetric one, "
       "with --axisymmetric"},
      {"ElementOfAnotherType",
       "t-felm-data.txt",
       "       1 203     1",
       "       1 205     1",
       {},
       "t-felm-data.txt:1:13: element 1 has type 205: sheetsolve takes 203 (3-node triangles) "
       "and 204 (4-node quadrilaterals)"},
      {"ElementNamingNoNode",
       "t-felm-data.txt",
       "       1       2      43",
       "       1       2   99999",
       {},
       "t-felm-data.txt:2:25: node 3 of element 1 is node 99999, which is not in "
       "t-node-data.txt (nodes 1 to 1271)"},
      {"NodesOutOfOrder",
       "t-node-data.txt",
       "       2 0  2.0",
       "       3 0  2.0",
       {},
       "t-node-data.txt:2:9: node 2 has the position 3: the node records are numbered 1, 2, 3, "
       "... in order"},
      {"NodeFieldMissing",
       "t-node-data.txt",
       "       2 0  2.0000000E-003",
       "       2 0  x",
       {},
       "t-node-data.txt:2:13: expected the x coordinate of node 2, found \"x\""},
      {"ControlCountsOfAnotherRun",
       "t-cntl-data.txt",
       "      1272     1963",
       "      1273     1963",
       {},
       "t-cntl-data.txt:2:1: the control file counts 1272 nodes and 1962 elements, but "
       "t-node-data.txt holds 1271 and t-felm-data.txt 1962: the solver files come from "
       "different runs of sheetprep"},
      {"CurveWhereBFalls",
       "bh-table-data.txt",
       "        3  2.00000E+002  8.50000E-001",
       "        3  2.00000E+002  4.00000E-001",
       {},
       "bh-table-data.txt: material 2: B must rise with H; B falls from 0.45 to 0.4 between "
       "points 2 and 3"},
      {"NoConvergence",
       "",
       "",
       "",
       {"--max-iterations", "1"},
       "the Newton solve did not converge in 1 step: the relative residual is 3.09e-05, above "
       "the tolerance 1.00e-08 (largest |B| 0.572 T)"},
  };
}

class SolveRefusal : public ::testing::TestWithParam<SolveFailure> {};

TEST_P(SolveRefusal, SaysWhyAndLeavesTheEarlierResults) {
  const SolveFailure& c = GetParam();
  TempDir dir;
  PrepareExample(dir);
  if (*c.file != '\0') dir.Write(c.file, Replaced(dir.Read(c.file), c.from, c.to));
  for (const std::string& name : kResults) dir.Write(name, "earlier " + name);
  const std::vector<std::string> files = dir.List();
  std::vector<std::string> arguments = {"-v"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, arguments);
  EXPECT_EQ(run.exit_status, 1);
  const std::string last = "sheetsolve: " + c.message + "\n";
  ASSERT_GE(run.standard_error.size(), last.size()) << run.standard_error;
  EXPECT_EQ(run.standard_error.substr(run.standard_error.size() - last.size()), last);
  EXPECT_EQ(dir.List(), files);
  for (const std::string& name : kResults) EXPECT_EQ(dir.Read(name), "earlier " + name);
}

INSTANTIATE_TEST_SUITE_P(Files, SolveRefusal, ::testing::ValuesIn(Failures()),
                         [](const auto& info) { return std::string(info.param.name); });

// A result file that cannot be replaced (here a directory of its name)
// fails the solve, and none of the four is replaced.
TEST(Sheetsolve, ResultThatCannotBeReplacedLeavesAllFour) {
  TempDir dir;
  PrepareExample(dir);
  for (const std::string& name : kResults) dir.Write(name, "earlier " + name);
  ASSERT_EQ(std::remove((dir / "t-felm-cntr.tmp").c_str()), 0);
  ASSERT_EQ(::mkdir((dir / "t-felm-cntr.tmp").c_str(), 0755), 0);
  const RunResult run = RunIn(dir.path(), SHEETSOLVE_PATH, {"-v"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_error.find("sheetsolve: t-felm-cntr.tmp: "), std::string::npos)
      << run.standard_error;
  for (const std::string& name : kResults) {
    if (name != "t-felm-cntr.tmp") {
      EXPECT_EQ(dir.Read(name), "earlier " + name);
    }
  }
}

TEST(Sheetsolve, UsageErrorsWriteNothing) {
  const UsageCase cases[] = {
      {.arguments = {"--bogus"}, .message = "unknown option --bogus"},
      {.arguments = {"--tolerance", "0"},
       .message = "--tolerance takes a number above 0 and below 1, not \"0\""},
      {.arguments = {"--tolerance", "x"},
       .message = "--tolerance takes a number above 0 and below 1, not \"x\""},
      {.arguments = {"--max-iterations", "0"},
       .message = "--max-iterations takes a whole number from 1 to 10000, not \"0\""},
      {.arguments = {"--max-iterations"}, .message = "--max-iterations needs a number"},
  };
  TempDir dir;
  PrepareExample(dir);
  for (const UsageCase& c : cases) {
    ExpectUsageError(dir, "sheetsolve", SHEETSOLVE_PATH, kSolveUsage, c);
  }
}

// The kernels OpenBLAS says it took as it loads (OPENBLAS_VERBOSE=2), in
// the order it said so.
std::vector<std::string> BlasCores(const std::string& standard_error) {
  std::vector<std::string> cores;
  for (std::size_t at = standard_error.find("Core: "); at != std::string::npos;
       at = standard_error.find("Core: ", at + 1)) {
    const std::size_t end = standard_error.find('\n', at);
    cores.push_back(standard_error.substr(at + 6, end - at - 6));
  }
  return cores;
}

// Where OpenBLAS falls back to its oldest kernels on a processor it does not
// know, sheetsolve starts again on the kernels the processor's features
// name, once; a choice made in OPENBLAS_CORETYPE stands.
TEST(Sheetsolve, RunsOnTheKernelsOfItsProcessor) {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    GTEST_SKIP() << "the processor has no AVX2 and FMA";
  }
  TempDir dir;
  PrepareExample(dir);
  setenv("OPENBLAS_VERBOSE", "2", 1);
  const RunResult solve = RunIn(dir.path(), SHEETSOLVE_PATH);
  setenv("OPENBLAS_CORETYPE", "Prescott", 1);
  const RunResult chosen = RunIn(dir.path(), SHEETSOLVE_PATH);
  unsetenv("OPENBLAS_CORETYPE");
  unsetenv("OPENBLAS_VERBOSE");
  ASSERT_EQ(solve.exit_status, 0) << solve.standard_error;
  ASSERT_EQ(chosen.exit_status, 0) << chosen.standard_error;
  const std::vector<std::string> cores = BlasCores(solve.standard_error);
  if (cores.empty()) GTEST_SKIP() << "the BLAS is not OpenBLAS";
  EXPECT_LE(cores.size(), 2u) << solve.standard_error;
  EXPECT_NE(cores.back(), "Prescott") << solve.standard_error;
  EXPECT_EQ(BlasCores(chosen.standard_error), std::vector<std::string>{"Prescott"});
}

}  // namespace
}  // namespace sheet::testing
