// The example model in a directory named outside any ANSI code page
// (Cyrillic and Japanese), given with -C: every program runs to the end and
// writes the expected files there. On Windows the name reaches the programs
// only through the wide command line and the wide file functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

const std::string kDirectory = "модель-模型";

TEST(UnicodeDirectory, TheExampleRunsToTheEnd) {
  TempDir dir;
  const std::string model = dir / kDirectory;
  std::filesystem::create_directory(std::u8string(model.begin(), model.end()));
  for (const auto& name : kModelInputs) WriteFile(model + "/" + name, ModelInput(name));

  // A name relative to the working directory, and an absolute one.
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH, {"-v", "-C", kDirectory});
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
  const RunResult solver = RunIn(dir.path(), std::string(TOOLS_DIR) + "/make_results",
                                 {"-C", model, kModel + "/results.txt"});
  ASSERT_EQ(solver.exit_status, 0) << solver.standard_error;
  const RunResult post = RunIn(dir.path(), SHEETPOST_PATH, {"-v", "-C", model});
  ASSERT_EQ(post.exit_status, 0) << post.standard_error;
  const RunResult view = RunIn(dir.path(), SHEETVIEW_PATH, {"-C", kDirectory, "--no-picture"});
  ASSERT_EQ(view.exit_status, 0) << view.standard_error;

  std::vector<std::string> outputs = kPrepOutputs;
  outputs.push_back(kPostFile);
  outputs.push_back("Model.vtu");
  for (const auto& name : outputs) {
    EXPECT_TRUE(ReadFile(model + "/" + name) == ExpectedOutput(name)) << name << " differs";
  }
  EXPECT_EQ(ReadFile(model + "/Ana.csv"), ModelInput("Ana.csv"));
}

TEST(UnicodeDirectory, SheetmeshWritesThere) {
  TempDir dir;
  const std::string model = dir / kDirectory;
  std::filesystem::create_directory(std::u8string(model.begin(), model.end()));
  const std::string mesh = std::string(GMSH_FIXTURES_DIR) + "/two_regions-41a.msh";
  const RunResult run = RunIn(dir.path(), SHEETMESH_PATH, {"-C", kDirectory, mesh});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  // The same as a conversion in a plainly named directory.
  const RunResult plain = RunIn(dir.path(), SHEETMESH_PATH, {mesh});
  ASSERT_EQ(plain.exit_status, 0) << plain.standard_error;
  EXPECT_TRUE(ReadFile(model + "/Model.msh") == dir.Read("Model.msh"));
}

}  // namespace
}  // namespace sheet::testing
