// ReplacingOutput: the file takes the new content only when the output is
// committed; a failure at any point leaves the old file as it was and no
// temporary file behind.
#include "common/replacing_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "tests/support/file_descriptors.h"
#include "tests/support/test_dir.h"

namespace sheet {
namespace {

using testing::TempDir;

TEST(ReplacingOutput, CommitReplacesTheFileWhole) {
  TempDir dir;
  dir.Write("Model.msh", "old");
  {
    ReplacingOutput output(dir / "Model.msh");
    output.out().Write("new\r\n");
    EXPECT_EQ(dir.Read("Model.msh"), "old") << "replaced before the commit";
    output.Commit();
  }
  EXPECT_EQ(dir.Read("Model.msh"), "new\r\n");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Model.msh"});
}

TEST(ReplacingOutput, CommitCreatesAMissingFile) {
  TempDir dir;
  {
    ReplacingOutput output(dir / "Model.msh");
    output.out().Write("new");
    output.Commit();
  }
  EXPECT_EQ(dir.Read("Model.msh"), "new");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Model.msh"});
}

TEST(ReplacingOutput, AFailureBeforeTheCommitLeavesTheOldFile) {
  TempDir dir;
  dir.Write("Model.msh", "old");
  try {
    ReplacingOutput output(dir / "Model.msh");
    // More than one buffer, so that part of it has reached the temporary file.
    output.out().Write(std::string(3 << 20, 'x'));
    FatalExit({"Model.msh", 0, 0, "a failure while writing"});
  } catch (const RunFailure&) {
  }
  EXPECT_EQ(dir.Read("Model.msh"), "old");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Model.msh"});
}

TEST(ReplacingOutput, AFileInUseIsNotReplaced) {
  TempDir dir;
  dir.Write("Model.msh", "held by a viewer");
  {
    testing::HeldForReading viewer(dir / "Model.msh");
    ASSERT_TRUE(viewer.holds());
    try {
      ReplacingOutput output(dir / "Model.msh");
      output.out().Write("new");
      output.Commit();
      ADD_FAILURE() << "replaced a file in use";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.reason().message, "cannot open for writing: in use by another program");
      EXPECT_EQ(failure.reason().file, dir / "Model.msh");
    }
  }
  EXPECT_EQ(dir.Read("Model.msh"), "held by a viewer");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Model.msh"});
}

TEST(ReplacingOutput, AFailedWriteNamesTheFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string missing_directory = dir / "nowhere/Model.msh";
  try {
    ReplacingOutput output(missing_directory);
    ADD_FAILURE() << "opened in a missing directory";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.reason().file, missing_directory);
    EXPECT_EQ(failure.reason().message, "cannot open for writing: no such file or directory");
  }
  EXPECT_TRUE(dir.List().empty());
}

// An output that keeps an existing file creates its file only: whatever takes
// the name before the commit (a file, one held by a viewer, a directory) is
// left as it was, and the temporary file goes.
TEST(ReplacingOutput, AnOutputThatKeepsAnExistingFileOnlyCreates) {
  for (const char* taken : {"nothing", "a file", "a file in use", "a directory"}) {
    SCOPED_TRACE(taken);
    TempDir dir;
    const std::string name = dir / "Ana.csv";
    ReplacingOutput output(name, ReplacingOutput::Existing::kept);
    output.out().Write("new");
    const std::string what = taken;
    if (what == "a directory") {
      std::filesystem::create_directory(name);
    } else if (what != "nothing") {
      dir.Write("Ana.csv", "mine");
    }
    {
      std::optional<testing::HeldForReading> viewer;
      if (what == "a file in use") viewer.emplace(name);
      output.Commit();
    }
    EXPECT_EQ(output.kept_existing(), what != "nothing");
    if (what == "a directory") {
      EXPECT_TRUE(std::filesystem::is_directory(name));
    } else {
      EXPECT_EQ(dir.Read("Ana.csv"), what == "nothing" ? "new" : "mine");
    }
    EXPECT_EQ(dir.List(), std::vector<std::string>{"Ana.csv"});
  }
}

}  // namespace
}  // namespace sheet
