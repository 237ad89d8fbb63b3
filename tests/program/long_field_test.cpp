// Fields of a hundred megabytes and more in the example model's inputs: a
// kind text with no ',' after it, a count after 200 million leading zeros, a
// coordinate of 100 million digits, exponents of 100 million digits. Each run
// ends as it would with a short field of the same meaning: the same exit
// status and -v message, or the unchanged outputs; and none takes more
// memory than a run of the unchanged example, give or take the megabyte of a
// reader's buffer, since no field is ever held whole. The inputs are made
// here, written straight to the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/example_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

constexpr std::size_t kMillion = 1000000;
// What a run may use beyond a complete run of the unchanged example: the
// readers of a large file take a whole block where the example's take less.
constexpr long kMemoryMarginKib = 2 * 1024;
constexpr unsigned kWatchdogSeconds = 60;

// One field of the example made long: the first `marker` in `file` becomes
// `before`, `count` copies of `filler`, then `after`; what followed the
// marker is kept unless the long field is to run to the end of the file.
struct LongFieldCase {
  const char* name;
  bool post;  // sheetpost, else sheetprep
  const char* file;
  const char* marker;
  const char* before;
  char filler;
  std::size_t count;
  const char* after;
  bool keep_rest;
  int exit_status;
  const char* message;  // the whole standard error of a failed run
};

std::ostream& operator<<(std::ostream& out, const LongFieldCase& c) { return out << c.name; }

const LongFieldCase kCases[] = {
    {"KindOf200MegabytesWithoutAComma", false, "Ana.csv", "AIR", "", 'K', 200 * kMillion, "", false,
     1,
     "sheetprep: Ana.csv:4:200000003: expected the ',' that ends the kind of region row 1, found "
     "end of file\n"},
    {"CountAfter200MillionLeadingZeros", false, "Model.msh", "\r\n1962,1271\r\n", "\r\n", '0',
     200 * kMillion, "1962,1271\r\n", true, 0, nullptr},
    {"PostCountAfter200MillionLeadingZeros", true, "Model.msh", "\r\n1962,1271\r\n", "\r\n", '0',
     200 * kMillion, "1962,1271\r\n", true, 0, nullptr},
    {"CoordinateOf100MillionDigits", false, "Model.msh", "\r\n1,0.000000,", "\r\n1,1", '0',
     100 * kMillion, ",", true, 1,
     "sheetprep: Model.msh:6:3: expected the x coordinate of node 1, found "
     "\"10000000000000000000...\" (out of range)\n"},
    {"CoordinateOf100MillionZeros", false, "Model.msh", "\r\n1,0.000000,", "\r\n1,0.", '0',
     100 * kMillion, ",", true, 0, nullptr},
    {"ExponentOf100MillionDigits", false, "Model.msh", "\r\n1,0.000000,", "\r\n1,1e", '9',
     100 * kMillion, ",", true, 1,
     "sheetprep: Model.msh:6:3: expected the x coordinate of node 1, found "
     "\"1e999999999999999999...\" (out of range)\n"},
    {"ExponentOf100MillionZeros", false, "Model.msh", "\r\n1,0.000000,", "\r\n1,0.000000e-", '0',
     100 * kMillion, "1,", true, 0, nullptr},
};

// Writes `original` with the case's long field, in blocks, so that the test
// never holds the field whole either.
void WriteWithLongField(const std::string& path, const std::string& original,
                        const LongFieldCase& c) {
  const std::size_t at = original.find(c.marker);
  ASSERT_NE(at, std::string::npos) << c.marker << " is not in " << c.file;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  const auto put = [&](const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
      const ssize_t wrote = ::write(fd, data + done, size - done);
      ASSERT_GT(wrote, 0) << path;
      done += static_cast<std::size_t>(wrote);
    }
  };
  const std::string head = original.substr(0, at) + c.before;
  put(head.data(), head.size());
  const std::string block(std::size_t{1} << 20, c.filler);
  for (std::size_t left = c.count; left > 0;) {
    const std::size_t size = std::min(left, block.size());
    put(block.data(), size);
    left -= size;
  }
  std::string tail = c.after;
  if (c.keep_rest) tail += original.substr(at + std::string(c.marker).size());
  put(tail.data(), tail.size());
  ::close(fd);
}

class LongField : public ::testing::TestWithParam<LongFieldCase> {
 protected:
  static void WriteExample(const TempDir& dir, bool post) {
    WriteModelInputs(dir);
    if (post) WriteModelResults(dir);
  }

  static RunResult Run(const TempDir& dir, bool post) {
    RunConditions conditions;
    conditions.time_limit_seconds = kWatchdogSeconds;
    conditions.measure_peak_memory = true;
    return RunIn(dir.path(), post ? SHEETPOST_PATH : SHEETPREP_PATH, {"-v"}, conditions);
  }

  // The peak of a complete run of the unchanged example, once per program.
  static long CompletePeakKib(bool post) {
    static std::map<bool, long> peaks;
    if (!peaks.contains(post)) {
      TempDir plain;
      WriteExample(plain, post);
      const RunResult complete = Run(plain, post);
      EXPECT_EQ(complete.exit_status, 0) << complete.standard_error;
      peaks[post] = complete.peak_memory_kib;
    }
    return peaks[post];
  }
};

TEST_P(LongField, EndsAsAShortFieldWouldInTheMemoryOfANormalRun) {
  const LongFieldCase& c = GetParam();
  TempDir dir;
  WriteExample(dir, c.post);
  WriteWithLongField(dir / c.file, ModelInput(c.file), c);

  const RunResult run = Run(dir, c.post);
  ASSERT_EQ(run.signal, 0) << (run.signal == SIGALRM ? "hung" : "crashed") << " (signal "
                           << run.signal << ")\n"
                           << run.standard_error;
  EXPECT_EQ(run.exit_status, c.exit_status) << run.standard_error;
  if (c.exit_status != 0) {
    EXPECT_EQ(run.standard_error, c.message);
  } else if (c.post) {
    EXPECT_TRUE(dir.Read(kPostFile) == ExpectedOutput(kPostFile)) << kPostFile << " differs";
  } else {
    for (const auto& name : kPrepOutputs) {
      EXPECT_TRUE(dir.Read(name) == ExpectedOutput(name)) << name << " differs";
    }
  }

  if (run.peak_memory_kib < 0) {
    GTEST_SKIP()
        << "peak memory is not measured here (a sanitizer build, or a Windows program under Wine)";
  }
  const long complete = CompletePeakKib(c.post);
  EXPECT_LE(run.peak_memory_kib, complete + kMemoryMarginKib)
      << "a complete run of the example peaks at " << complete << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Cases, LongField, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sheet::testing
