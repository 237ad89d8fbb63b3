// The bundled example model end to end: sheetprep, the solver's results
// (from their text description), sheetpost; every output byte for byte
// against the checked files in examples/model/expected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

TEST(ExampleModel, BothProgramsWriteTheExpectedFiles) {
  TempDir dir;
  WriteModelInputs(dir);
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH);
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
  WriteModelResults(dir);
  const RunResult post = RunIn(dir.path(), SHEETPOST_PATH);
  ASSERT_EQ(post.exit_status, 0) << post.standard_error;
  std::vector<std::string> outputs = kPrepOutputs;
  outputs.push_back(kPostFile);
  for (const auto& name : outputs) {
    EXPECT_TRUE(dir.Read(name) == ExpectedOutput(name)) << name << " differs";
  }
  // Nothing was changed in the inputs.
  for (const auto& name : kModelInputs) EXPECT_TRUE(dir.Read(name) == ModelInput(name)) << name;
}

// The example is generated: the generator must still make exactly the files
// that are checked in.
TEST(ExampleModel, GeneratorMakesTheCheckedInFiles) {
  TempDir dir;
  const RunResult run = RunIn(dir.path(), std::string(TOOLS_DIR) + "/make_example", {dir.path()});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  for (const std::string name : {"Ana.csv", "Prop.csv", "Model.msh", "results.txt"}) {
    EXPECT_TRUE(dir.Read(name) == ModelInput(name)) << name << " differs";
  }
}

}  // namespace
}  // namespace sheet::testing
