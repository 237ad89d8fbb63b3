// The Windows programs against the Linux ones: each program on generated
// cases (tests/support/case_generator.h), run by the Linux build natively and
// by the Windows build under Wine in fresh directories holding the same
// files; the exit status, standard output and error, and every file left in
// the directory must be the same, byte for byte. Only meaningful while the
// Windows programs are under test (the windows.* registration).
//
//   SHEET_TEST_GENERATED_CASES  cases per program (100 when unset)
//   SHEET_TEST_SEED             the seed of the cases (1 when unset)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_generator.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

constexpr unsigned kWatchdogSeconds = 60;

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : otherwise;
}

// Where two files first differ, with a little of each around it.
std::string FirstDifference(const std::string& linux_bytes, const std::string& windows_bytes) {
  std::size_t at = 0;
  while (at < linux_bytes.size() && at < windows_bytes.size() &&
         linux_bytes[at] == windows_bytes[at]) {
    ++at;
  }
  const std::size_t from = at < 40 ? 0 : at - 40;
  return "first at byte " + std::to_string(at) + " of " + std::to_string(linux_bytes.size()) +
         " (Linux) and " + std::to_string(windows_bytes.size()) + " (Windows):\n  Linux:   \"" +
         linux_bytes.substr(from, 80) + "\"\n  Windows: \"" + windows_bytes.substr(from, 80) + "\"";
}

// The failures (and skips) recorded so far in the running test.
int FailuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

class WindowsLinux : public ::testing::TestWithParam<GeneratedProgram> {};

TEST_P(WindowsLinux, SameRunsOnGeneratedCases) {
  if (!WindowsProgramsUnderTest()) GTEST_SKIP() << "the Windows programs are not under test";
  const std::uint64_t seed = FromEnvironment("SHEET_TEST_SEED", 1);
  const int cases = static_cast<int>(FromEnvironment("SHEET_TEST_GENERATED_CASES", 100));
  RunConditions native;
  native.native = true;
  native.time_limit_seconds = kWatchdogSeconds;
  RunConditions windows;
  windows.time_limit_seconds = kWatchdogSeconds;
  int failed_cases = 0;
  std::map<int, int> statuses;  // how many cases ended with each exit status
  for (int index = 0; index < cases; ++index) {
    const int failures_before = FailuresSoFar();
    const GeneratedCase c = GenerateCase(GetParam(), seed, index);
    SCOPED_TRACE("case " + std::to_string(index) + " of seed " + std::to_string(seed) + ": " +
                 c.made);
    TempDir linux_dir;
    TempDir windows_dir;
    for (const auto& [name, bytes] : c.files) {
      linux_dir.Write(name, bytes);
      windows_dir.Write(name, bytes);
    }
    const RunResult linux_run = RunIn(linux_dir.path(), c.program, c.arguments, native);
    const RunResult windows_run = RunIn(windows_dir.path(), c.program, c.arguments, windows);
    ++statuses[linux_run.exit_status];
    ASSERT_EQ(linux_run.signal, 0) << linux_run.standard_error;
    EXPECT_EQ(windows_run.exit_status, linux_run.exit_status) << windows_run.standard_error;
    EXPECT_EQ(windows_run.standard_output, linux_run.standard_output);
    EXPECT_EQ(windows_run.standard_error, linux_run.standard_error);
    const std::vector<std::string> names = linux_dir.List();
    EXPECT_EQ(windows_dir.List(), names);
    for (const std::string& name : names) {
      const std::string linux_bytes = linux_dir.Read(name);
      const std::string windows_bytes = windows_dir.Read(name);
      EXPECT_TRUE(windows_bytes == linux_bytes)
          << name << " differs, " << FirstDifference(linux_bytes, windows_bytes);
    }
    if (FailuresSoFar() > failures_before && ++failed_cases >= 3) break;  // enough to go on
  }
  std::printf("%d cases of seed %llu; exit status and cases:", cases,
              static_cast<unsigned long long>(seed));
  for (const auto& [status, count] : statuses) std::printf(" %d: %d", status, count);
  std::printf("\n");
}

}  // namespace

void PrintTo(GeneratedProgram program, std::ostream* out) {
  constexpr const char* kNames[] = {"sheetprep", "sheetpost", "sheetmesh", "sheetview"};
  *out << kNames[static_cast<int>(program)];
}

namespace {

std::string ProgramName(const ::testing::TestParamInfo<GeneratedProgram>& info) {
  return ::testing::PrintToString(info.param);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowsLinux,
                         ::testing::Values(GeneratedProgram::sheetprep, GeneratedProgram::sheetpost,
                                           GeneratedProgram::sheetmesh,
                                           GeneratedProgram::sheetview),
                         ProgramName);

}  // namespace
}  // namespace sheet::testing
