// The options every program shares, run at the edge of sheetprep and
// sheetpost: --help and --version, -C DIR, and what is wrong with -C (no
// directory: a usage error; a directory that cannot be entered: a failure).
// Each problem is one line on standard error, with or without -v, and no file
// is written anywhere. Arguments these two programs do not know are ignored.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

struct Program {
  const char* name;
  const char* path;
  std::vector<std::string> outputs;  // what a run writes
  std::vector<std::string> named;    // the files its usage names
};

const Program kPrograms[] = {
    {"sheetprep", SHEETPREP_PATH, kPrepOutputs,
     [] {
       std::vector<std::string> named = kModelInputs;
       named.insert(named.end(), kPrepOutputs.begin(), kPrepOutputs.end());
       return named;
     }()},
    {"sheetpost",
     SHEETPOST_PATH,
     {kPostFile},
     [] {
       std::vector<std::string> named = {kAnalysisSheetName, kMeshFileName, kPostFile};
       named.insert(named.end(), kResultFiles.begin(), kResultFiles.end());
       return named;
     }()},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class ProgramOptions : public ::testing::TestWithParam<Program> {
 protected:
  // The example model with the solver's results: either program can run here.
  static void FillWithTheModel(const TempDir& dir) {
    WriteModelInputs(dir);
    WriteModelResults(dir);
  }

  RunResult Run(const TempDir& dir, const std::vector<std::string>& arguments) const {
    return RunIn(dir.path(), GetParam().path, arguments);
  }

  // No output of the program was written in `dir`.
  void ExpectNothingWritten(const TempDir& dir) const {
    for (const auto& name : GetParam().outputs) EXPECT_FALSE(dir.Exists(name)) << name;
  }
};

TEST_P(ProgramOptions, HelpAndVersionWriteNothing) {
  const Program& program = GetParam();
  TempDir dir;
  const RunResult help = Run(dir, {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.standard_output.rfind(std::string("usage: ") + program.name + " ", 0), 0u)
      << help.standard_output;
  for (const auto& name : program.named) {
    EXPECT_NE(help.standard_output.find(name), std::string::npos) << "the usage omits " << name;
  }
  const RunResult version = Run(dir, {"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.standard_output.rfind(std::string(program.name) + " ", 0), 0u);
  EXPECT_TRUE(dir.List().empty()) << "--help and --version write nothing";
}

TEST_P(ProgramOptions, DirectoryOptionRunsThereAndUnknownArgumentsAreIgnored) {
  TempDir here;
  TempDir model;
  FillWithTheModel(model);
  const RunResult run = Run(here, {"-C", model.path(), "unknown", "--other"});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error, "");
  for (const auto& name : GetParam().outputs) {
    EXPECT_TRUE(model.Read(name) == ExpectedOutput(name)) << name << " differs";
  }
  EXPECT_TRUE(here.List().empty());
}

// A -C with nothing after it, or an empty directory, is a usage error: the
// run does not start, not even in the current directory.
TEST_P(ProgramOptions, DirectoryOptionWithoutADirectoryIsAUsageError) {
  const Program& program = GetParam();
  const std::string message = std::string(program.name) +
                              ": -C needs a directory (usage: " + program.name +
                              " [-v] [-C DIR])\n";
  const std::vector<std::vector<std::string>> argument_lists = {
      {"-C"}, {"-v", "-C"}, {"-C", ""}, {"-C", "elsewhere", "-C"}};
  for (const auto& arguments : argument_lists) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    TempDir dir;
    FillWithTheModel(dir);
    const std::vector<std::string> before = dir.List();
    const RunResult run = Run(dir, arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.standard_error, message);
    EXPECT_EQ(run.standard_output, "");
    ExpectNothingWritten(dir);
    EXPECT_EQ(dir.List(), before);
  }
}

// A directory that cannot be entered fails the run, and says so even
// without -v: nothing else would tell the user that nothing was done.
TEST_P(ProgramOptions, DirectoryThatCannotBeEnteredFailsTheRun) {
  const Program& program = GetParam();
  struct Case {
    const char* directory;
    const char* reason;
  };
  for (const Case& c :
       {Case{"nowhere", "no such file or directory"}, Case{"Ana.csv", "not a directory"}}) {
    for (const bool verbose : {false, true}) {
      SCOPED_TRACE(std::string(c.directory) + (verbose ? " with -v" : ""));
      TempDir dir;
      FillWithTheModel(dir);
      std::vector<std::string> arguments = {"-C", dir / c.directory};
      if (verbose) arguments.insert(arguments.begin(), "-v");
      const RunResult run = Run(dir, arguments);
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.standard_error, std::string(program.name) + ": " + (dir / c.directory) +
                                        ": cannot change to this directory: " + c.reason + "\n");
      ExpectNothingWritten(dir);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Both, ProgramOptions, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sheet::testing
