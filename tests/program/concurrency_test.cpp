// Runs that overlap in one directory: two sheetprep runs, two sheetpost runs,
// and a sheetpost run while sheetprep writes. An output is held by one run at
// a time, so a run that finds an output held ends with exit status 1 ("in use
// by another program") and leaves the file to the run that holds it:
// afterwards every output is complete and identical to a lone run's, never a
// mix of two runs. Inputs are only read, and reading is shared.
//
// The runs meet for certain, not by the luck of timing. Both are made ready
// and wait at their start; the first is let go and paused (SIGSTOP) at a
// moment when it holds a given file, as /proc/locks shows, and only then is
// the second let go, to come upon the held file while the first waits. Each
// round pauses the first run at another point: in the first output it holds,
// at the start of a large output, or with a buffer of one written. On a
// heavily loaded machine the first run may get past such a point before the
// test sees it; that round is played again, and a round whose runs never met
// fails.
//
// The model is the example's sheets with a generated mesh and generated
// results, large enough that the node, element and post files each take
// more than two buffers of writes, so that a run holds each of them for a
// while with part of it written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/output_file.h"
#include "tests/support/example_model.h"
#include "tests/support/program_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

constexpr const char* kMeshNodes = "40000";  // t-node-data.txt of 2.4 MB, t-felm-data.txt of 2.8 MB
constexpr int kResultElements = 16000;       // a post file of 3 MB
constexpr std::uintmax_t kOneBuffer = OutputFile::kBufferSize;  // what an output writes at once
constexpr int kAttempts = 3;

// A description for make_results: every node of the mesh, then the first
// kResultElements elements with their centres and volumes.
std::string ResultDescription(int nodes) {
  std::string text;
  for (int i = 1; i <= nodes; ++i)
    text += "node " + std::to_string(i) + " " + std::to_string(i * 1e-6) + "\n";
  text += "node 0\n";
  for (int j = 1; j <= kResultElements; ++j) {
    const std::string number = std::to_string(j);
    text += "element " + number + " 0.6 0.8 " + std::to_string(j * 1e-3) + "\n";
    text += "centre " + number + " 0.01 0.02 0\n";
    text += "volume " + number + " 5e-5\n";
  }
  return text + "element 0\n";
}

// Where the first run of a round is paused: while it holds `file` for
// writing (or any output, when `file` is null) with at least `size` bytes of
// it written or, when it gets past that before the test sees it there, in the
// first output it holds after.
struct PausePoint {
  const char* file;
  std::uintmax_t size;
};

std::ostream& operator<<(std::ostream& out, const PausePoint& point) {
  return out << (point.file != nullptr ? point.file : "the first output") << " with " << point.size
             << " bytes or more written";
}

std::uintmax_t SizeOf(const TempDir& dir, const std::string& name) {
  struct stat status;
  return ::stat((dir / name).c_str(), &status) == 0 ? static_cast<std::uintmax_t>(status.st_size)
                                                    : 0;
}

bool Reached(const TempDir& dir, const PausePoint& point) {
  return point.file == nullptr || (dir.Exists(point.file) && SizeOf(dir, point.file) >= point.size);
}

// The files among `names` in `dir` on which process `pid` holds a lock of
// `mode`: "WRITE" for an output being written, "READ" for an input being
// read. From /proc/locks, whose lines read
//   1: FLOCK  ADVISORY  WRITE 24147 fe:00:10953047 0 EOF
std::vector<std::string> LockedFiles(int pid, const char* mode, const TempDir& dir,
                                     const std::vector<std::string>& names) {
  std::vector<std::string> locked;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, advisory, lock_mode, device_and_inode;
    int lock_pid = 0;
    fields >> number >> kind >> advisory >> lock_mode >> lock_pid >> device_and_inode;
    if (kind != "FLOCK" || lock_mode != mode || lock_pid != pid) continue;
    unsigned major_number = 0, minor_number = 0;
    unsigned long long inode = 0;
    if (std::sscanf(device_and_inode.c_str(), "%x:%x:%llu", &major_number, &minor_number, &inode) !=
        3)
      continue;
    for (const auto& name : names) {
      struct stat status;
      if (::stat((dir / name).c_str(), &status) == 0 && status.st_ino == inode &&
          major(status.st_dev) == major_number && minor(status.st_dev) == minor_number)
        locked.push_back(name);
    }
  }
  return locked;
}

// Pauses `run` at `point` (`outputs` in the order the run writes them) at a
// moment when it also holds for reading each of the files `reading`; returns
// the output it holds then, or nothing when the run ended before.
std::optional<std::string> PauseAt(StartedRun& run, const TempDir& dir,
                                   const std::vector<std::string>& outputs, const PausePoint& point,
                                   const std::vector<std::string>& reading = {}) {
  const auto position = [&](const std::string& name) {
    return std::find(outputs.begin(), outputs.end(), name) - outputs.begin();
  };
  const auto target = point.file != nullptr ? position(point.file) : 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Reached(dir, point)) {
      if (!run.Pause()) return std::nullopt;
      const std::vector<std::string> held = LockedFiles(run.pid(), "WRITE", dir, outputs);
      if (held.size() == 1 && LockedFiles(run.pid(), "READ", dir, reading) == reading) {
        const auto at = position(held.front());
        if (at > target || (at == target && SizeOf(dir, held.front()) >= point.size))
          return held.front();
      }
      run.Resume();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ADD_FAILURE() << "the run did not reach " << point << " within a minute";
  return std::nullopt;
}

class Concurrency : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new std::vector<std::pair<std::string, std::string>>;
    lone_outputs_ = new std::vector<std::pair<std::string, std::string>>;
    TempDir dir;
    for (const std::string name : {kAnalysisSheetName, kMaterialSheetName})
      dir.Write(name, ModelInput(name));
    ASSERT_EQ(RunIn(dir.path(), std::string(TOOLS_DIR) + "/make_mesh", {kMeshNodes, kMeshFileName})
                  .exit_status,
              0);
    dir.Write("results.txt", ResultDescription(std::stoi(kMeshNodes)));
    ASSERT_EQ(
        RunIn(dir.path(), std::string(TOOLS_DIR) + "/make_results", {"results.txt"}).exit_status,
        0);
    std::remove((dir / "results.txt").c_str());
    for (const auto& name : dir.List()) files_->emplace_back(name, dir.Read(name));

    // What a lone run of each program leaves.
    const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
    ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
    const RunResult post = RunIn(dir.path(), SHEETPOST_PATH, {"-v"});
    ASSERT_EQ(post.exit_status, 0) << post.standard_error;
    for (const auto& name : kPrepOutputs) lone_outputs_->emplace_back(name, dir.Read(name));
    lone_outputs_->emplace_back(kPostFile, dir.Read(kPostFile));
  }

  static void TearDownTestSuite() {
    delete files_;
    delete lone_outputs_;
  }

  // A fresh directory with the model and the solver's results.
  static void Fill(const TempDir& dir) {
    for (const auto& [name, bytes] : *files_) dir.Write(name, bytes);
  }

  // Every output of the programs that ran is a lone run's.
  static void ExpectLoneRunOutputs(const TempDir& dir, bool prep, bool post) {
    for (const auto& [name, bytes] : *lone_outputs_) {
      if (name == kPostFile ? !post : !prep) continue;
      EXPECT_TRUE(dir.Read(name) == bytes) << name << " differs from a lone run's";
    }
  }

  struct Program {
    const char* name;
    const char* path;
    bool prep;  // else sheetpost
    std::vector<std::string> outputs;
  };

  // Two runs of one program: the first paused at `point` holding an output,
  // the second let go then. Returns whether the first could be paused so.
  static bool TwoRunsMeet(const Program& program, const PausePoint& point) {
    TempDir dir;
    Fill(dir);
    RunConditions waiting;
    waiting.wait_for_start = true;
    StartedRun first(dir.path(), program.path, {"-v"}, waiting);
    StartedRun second(dir.path(), program.path, {"-v"}, waiting);
    first.Start();
    const std::optional<std::string> held = PauseAt(first, dir, program.outputs, point);
    second.Start();
    const RunResult second_result = second.Finish();
    const RunResult first_result = first.Finish();
    EXPECT_EQ(first_result.signal, 0);
    EXPECT_EQ(first_result.exit_status, 0) << first_result.standard_error;
    if (held) {
      // The second run came upon the file the first holds, stopped there and
      // left it to the first.
      EXPECT_EQ(second_result.exit_status, 1) << "the runs never met";
      EXPECT_EQ(second_result.standard_error,
                std::string(program.name) + ": " + *held +
                    ": cannot open for writing: in use by another program\n");
    } else {
      EXPECT_EQ(second_result.exit_status, 0) << second_result.standard_error;
    }
    ExpectLoneRunOutputs(dir, program.prep, !program.prep);
    return held.has_value();
  }

  static void RaceTwo(const Program& program, const std::vector<PausePoint>& points) {
    for (const PausePoint& point : points) {
      SCOPED_TRACE(::testing::Message() << "the first run paused at " << point);
      bool met = false;
      for (int attempt = 0; attempt < kAttempts && !met && !HasFailure(); ++attempt) {
        met = TwoRunsMeet(program, point);
      }
      EXPECT_TRUE(met) << "the first run ended each time before it could be paused";
      if (HasFailure()) return;
    }
  }

  static std::vector<std::pair<std::string, std::string>>* files_;
  static std::vector<std::pair<std::string, std::string>>* lone_outputs_;
};

std::vector<std::pair<std::string, std::string>>* Concurrency::files_ = nullptr;
std::vector<std::pair<std::string, std::string>>* Concurrency::lone_outputs_ = nullptr;

TEST_F(Concurrency, TwoPreparationRuns) {
  RaceTwo({"sheetprep", SHEETPREP_PATH, true, kPrepOutputs}, {{nullptr, 0},
                                                              {kNodeDataName, 0},
                                                              {kNodeDataName, kOneBuffer},
                                                              {kElementDataName, 0},
                                                              {kElementDataName, kOneBuffer}});
}

TEST_F(Concurrency, TwoPostRuns) {
  RaceTwo({"sheetpost", SHEETPOST_PATH, false, {kPostFile}},
          {{kPostFileName, 0}, {kPostFileName, kOneBuffer}});
}

// sheetpost reads Ana.csv and Model.msh while sheetprep reads Model.msh and
// writes its own files: the two never want one file for writing, so both
// complete. sheetprep is paused holding Model.msh for reading and an output
// for writing, and sheetpost runs from start to end meanwhile.
TEST_F(Concurrency, PostRunWhilePreparationWrites) {
  const std::vector<std::string> mesh = {kMeshFileName};
  for (const PausePoint& point : {PausePoint{kControlDataName, 0}, PausePoint{kNodeDataName, 0},
                                  PausePoint{kNodeDataName, kOneBuffer}}) {
    SCOPED_TRACE(::testing::Message() << "sheetprep paused at " << point);
    bool met = false;
    for (int attempt = 0; attempt < kAttempts && !met && !HasFailure(); ++attempt) {
      TempDir dir;
      Fill(dir);
      RunConditions waiting;
      waiting.wait_for_start = true;
      StartedRun prep(dir.path(), SHEETPREP_PATH, {"-v"}, waiting);
      StartedRun post(dir.path(), SHEETPOST_PATH, {"-v"}, waiting);
      prep.Start();
      met = PauseAt(prep, dir, kPrepOutputs, point, mesh).has_value();
      post.Start();
      const RunResult post_result = post.Finish();
      const RunResult prep_result = prep.Finish();
      EXPECT_EQ(post_result.exit_status, 0) << post_result.standard_error;
      EXPECT_EQ(prep_result.exit_status, 0) << prep_result.standard_error;
      ExpectLoneRunOutputs(dir, true, true);
    }
    EXPECT_TRUE(met) << "sheetprep ended each time before it could be paused";
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace sheet::testing
