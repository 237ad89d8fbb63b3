// Another program holding an input or an output of sheetprep while it runs:
// the run ends with exit status 1 and says the file is in use, and the file
// held is left as it was (an output is not emptied). Once the other program
// lets go, the same run succeeds. The other program is hold_file, held the
// way the platform's programs hold files: against the Windows programs (under
// Wine), open for writing and sharing nothing; on Linux, an exclusive record
// lock (as spreadsheets take) and an exclusive flock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

const std::string kHoldFile = std::string(TOOLS_DIR) + "/hold_file";
const std::string kHeldOutput = "an earlier run's file, held by another program";

// hold_file holding dir/name in `mode` until it is destroyed.
class Holder {
 public:
  Holder(const TempDir& dir, const std::string& mode, const std::string& name)
      : marker_(dir / (name + ".held")), run_(dir.path(), kHoldFile, {mode, dir / name}) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!dir.Exists(name + ".held") && !run_.HasEnded() &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    holding_ = dir.Exists(name + ".held");
  }
  ~Holder() { Release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool holding() const { return holding_; }

  // Lets the file go; the holder's run, which ends with it.
  RunResult Release() {
    std::remove(marker_.c_str());
    return run_.Finish();
  }

 private:
  std::string marker_;
  StartedRun run_;
  bool holding_ = false;
};

struct HeldCase {
  const char* file;
  bool output;
};

const HeldCase kHeldCases[] = {
    {"Ana.csv", false},
    {"Model.msh", false},
    {"t-node-data.txt", true},
    {"ch-curr-data.txt", true},
};

std::vector<std::string> HoldModes() {
  if (WindowsProgramsUnderTest()) return {"write"};
  return {"record", "flock"};
}

TEST(Sharing, AFileHeldByAnotherProgramIsLeftAsItWas) {
  for (const std::string& mode : HoldModes()) {
    for (const HeldCase& c : kHeldCases) {
      SCOPED_TRACE(std::string(c.file) + " held (" + mode + ")");
      TempDir dir;
      WriteModelInputs(dir);
      const std::string before = c.output ? kHeldOutput : ModelInput(c.file);
      if (c.output) dir.Write(c.file, kHeldOutput);

      Holder holder(dir, mode, c.file);
      ASSERT_TRUE(holder.holding()) << holder.Release().standard_error;
      const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(run.standard_error, std::string("sheetprep: ") + c.file + ": cannot open for " +
                                        (c.output ? "writing" : "reading") +
                                        ": in use by another program\n");
      EXPECT_TRUE(dir.Read(c.file) == before) << "changed while held";
      const RunResult released = holder.Release();
      EXPECT_EQ(released.exit_status, 0) << released.standard_error;

      const RunResult again = RunIn(dir.path(), SHEETPREP_PATH);
      EXPECT_EQ(again.exit_status, 0) << "once let go";
      if (c.output) {
        EXPECT_TRUE(dir.Read(c.file) == ExpectedOutput(c.file));
      }
    }
  }
}

}  // namespace
}  // namespace sheet::testing
