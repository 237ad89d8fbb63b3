// The options every program shares, run at the programs' edge: --help and
// --version, -C DIR, and what is wrong with -C (no directory: a usage error;
// a directory that cannot be entered: a failure). Each problem is one line
// on standard error, with or without -v, and no file is written anywhere.
// sheetprep and sheetpost ignore the arguments they do not know; sheetmesh
// and sheetview refuse an unknown option and touch no file. The --help of
// each program lists what its usage line names.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"
#include "tests/support/usage_lines.h"

namespace sheet::testing {
namespace {

struct Program {
  const char* name;
  const char* path;
  std::vector<std::string> outputs;  // what a run writes
  std::vector<std::string> named;    // the files its usage names
  const char* synopsis;              // of its usage line
};

const Program kPrograms[] = {
    {"sheetprep", SHEETPREP_PATH, kPrepOutputs,
     [] {
       std::vector<std::string> named = kModelInputs;
       named.insert(named.end(), kPrepOutputs.begin(), kPrepOutputs.end());
       return named;
     }(),
     "sheetprep [-v] [-C DIR] [--check]"},
    {"sheetpost",
     SHEETPOST_PATH,
     {kPostFile},
     [] {
       std::vector<std::string> named = {kAnalysisSheetName, kMeshFileName, kPostFile};
       named.insert(named.end(), kResultFiles.begin(), kResultFiles.end());
       return named;
     }(),
     "sheetpost [-v] [-C DIR]"},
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
  const std::string message =
      std::string(program.name) + ": -C needs a directory (usage: " + program.synopsis + ")\n";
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

// ---- every program's table of options ------------------------------------

struct ArgumentCase {
  const char* label;
  const char* path;  // the program
  std::vector<std::string> arguments;
  int exit_status;
  std::string standard_error;
  bool touches_nothing;  // every file is left as it was, and none is added
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.label; }

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

// A directory where every program can run: the example model with its
// results, a Gmsh mesh, and an earlier picture.
void FillForEveryProgram(const TempDir& dir) {
  WriteModelInputs(dir);
  WriteModelResults(dir);
  dir.Write("mesh.msh", ReadFile(std::string(GMSH_FIXTURES_DIR) + "/two_regions-22a.msh"));
  dir.Write("Model.png", "an earlier picture\n");
}

std::map<std::string, std::string> Contents(const TempDir& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& name : dir.List()) contents[name] = dir.Read(name);
  return contents;
}

TEST_P(Arguments, EndAsTheTableSays) {
  const ArgumentCase& c = GetParam();
  TempDir dir;
  FillForEveryProgram(dir);
  const auto before = Contents(dir);
  const RunResult run = RunIn(dir.path(), c.path, c.arguments);
  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(run.standard_error, c.standard_error);
  if (c.touches_nothing) {
    EXPECT_TRUE(Contents(dir) == before) << "a file was written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    ::testing::Values(
        // A mistyped option would otherwise be ignored, and the picture overwritten.
        ArgumentCase{"ViewMistypedPicture",
                     SHEETVIEW_PATH,
                     {"--pictur", "x.png"},
                     2,
                     "sheetview: unknown option --pictur (usage: " + kViewUsage + ")\n",
                     true},
        ArgumentCase{"ViewValueJoinedByEquals",
                     SHEETVIEW_PATH,
                     {"--picture=x.png"},
                     2,
                     "sheetview: unknown option --picture=x.png (usage: " + kViewUsage + ")\n",
                     true},
        ArgumentCase{"ViewUnknownAfterAGoodOne",
                     SHEETVIEW_PATH,
                     {"--no-picture", "--verbos"},
                     2,
                     "sheetview: unknown option --verbos (usage: " + kViewUsage + ")\n",
                     true},
        // A value is the next argument, whatever it looks like.
        ArgumentCase{"ViewValueThatLooksLikeAnOption",
                     SHEETVIEW_PATH,
                     {"--size", "--pictur"},
                     2,
                     "sheetview: --size --pictur: expected WIDTHxHEIGHT in pixels, such as "
                     "1200x900 (usage: " +
                         kViewUsage + ")\n",
                     true},
        ArgumentCase{
            "ViewEmptyValue",
            SHEETVIEW_PATH,
            {"--picture", ""},
            2,
            "sheetview: --picture needs the picture's file name (usage: " + kViewUsage + ")\n",
            true},
        ArgumentCase{"MeshUnknownOption",
                     SHEETMESH_PATH,
                     {"--bogus"},
                     2,
                     "sheetmesh: unknown option --bogus (usage: " + kMeshUsage + ")\n",
                     true},
        ArgumentCase{"MeshUnknownOptionBesideAGoodMesh",
                     SHEETMESH_PATH,
                     {"mesh.msh", "--bogus"},
                     2,
                     "sheetmesh: unknown option --bogus (usage: " + kMeshUsage + ")\n",
                     true},
        // The first usage error is the one said.
        ArgumentCase{"MeshFirstErrorFirst",
                     SHEETMESH_PATH,
                     {"-x", "--scale", "0", "mesh.msh"},
                     2,
                     "sheetmesh: unknown option -x (usage: " + kMeshUsage + ")\n",
                     true},
        ArgumentCase{"MeshEmptyDirectory",
                     SHEETMESH_PATH,
                     {"-C", "", "mesh.msh"},
                     2,
                     "sheetmesh: -C needs a directory (usage: " + kMeshUsage + ")\n",
                     true},
        // --help and --version are answered whatever else is wrong.
        ArgumentCase{
            "MeshHelpAfterAnUnknownOption", SHEETMESH_PATH, {"--bogus", "--help"}, 0, "", true},
        ArgumentCase{"ViewVersionAfterAnUnknownOption",
                     SHEETVIEW_PATH,
                     {"--pictur", "--version"},
                     0,
                     "",
                     true},
        // sheetprep and sheetpost go on as they always have.
        ArgumentCase{
            "PrepIgnoresAnUnknownOption", SHEETPREP_PATH, {"--bogus", "-x", "word"}, 0, "", false},
        ArgumentCase{
            "PostIgnoresAnUnknownOption", SHEETPOST_PATH, {"--pictur", "x.png"}, 0, "", false}),
    [](const auto& info) { return std::string(info.param.label); });

struct ProgramHelp {
  const char* name;
  const char* path;
  std::string synopsis;
};

// The usage line of --help is the one usage errors show; each option it
// names starts a line of the help, the shared ones first and --help and
// --version last; and every other line fits an 80-column console.
TEST(ProgramHelp, ListsTheOptionsOfTheUsageLine) {
  const ProgramHelp programs[] = {
      {"sheetprep", SHEETPREP_PATH, "sheetprep [-v] [-C DIR] [--check]"},
      {"sheetpost", SHEETPOST_PATH, "sheetpost [-v] [-C DIR]"},
      {"sheetmesh", SHEETMESH_PATH, kMeshUsage},
      {"sheetview", SHEETVIEW_PATH, kViewUsage},
  };
  for (const ProgramHelp& program : programs) {
    SCOPED_TRACE(program.name);
    TempDir dir;
    const RunResult usage_error = RunIn(dir.path(), program.path, {"-C"});
    EXPECT_EQ(
        usage_error.standard_error,
        std::string(program.name) + ": -C needs a directory (usage: " + program.synopsis + ")\n");
    const std::string help = RunIn(dir.path(), program.path, {"--help"}).standard_output;
    std::istringstream lines(help);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "usage: " + program.synopsis);
    std::vector<std::string> starts;  // "-C DIR", ...: what each option line starts with
    while (std::getline(lines, line)) {
      EXPECT_LE(line.size(), 79u) << line;
      if (line.starts_with("  -")) starts.push_back(line.substr(2, line.find("  ", 2) - 2));
    }
    std::vector<std::string> named;  // the options of the usage line, as their help shows them
    for (std::size_t open = 0; (open = program.synopsis.find('[', open)) != std::string::npos;) {
      const std::size_t close = program.synopsis.find(']', open);
      // An argument that is no option ("[FILE]") has no line of its own.
      if (program.synopsis[open + 1] == '-') {
        named.push_back(program.synopsis.substr(open + 1, close - open - 1));
      }
      open = close;
    }
    named.front() = "-v, --verbose";
    named.push_back("--help, --version");
    EXPECT_EQ(starts, named);
    EXPECT_TRUE(help.ends_with("\n  --help, --version\n")) << help;
  }
}

}  // namespace
}  // namespace sheet::testing
