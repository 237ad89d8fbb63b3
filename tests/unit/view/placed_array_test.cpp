// Writes at given offsets: buffered stretches of one file written side by
// side (OffsetWriter), and values placed by number in any order, gathered
// into runs (PlacedArray). The file must end up as if every value had been
// written in its place one by one, in the order given.
#include "view/placed_array.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "common/positional_output.h"
#include "tests/support/file_descriptors.h"
#include "tests/support/test_dir.h"

namespace sheet {
namespace {

using testing::TempDir;

TEST(OffsetWriter, StretchesWrittenSideBySideLandInTheirPlaces) {
  TempDir dir;
  const int fd = testing::OpenForWriting(dir / "out", O_CREAT | O_TRUNC);
  ASSERT_GE(fd, 0);
  {
    // Buffers of 7 bytes, so that every stretch is flushed many times.
    OffsetWriter first(fd, "out", 0, 7);
    OffsetWriter second(fd, "out", 100, 7);
    for (int k = 0; k < 100; ++k) {
      first.Put(static_cast<char>('a' + k % 26));
      second.Write("xy", 2);
    }
    EXPECT_EQ(first.position(), 100u);
    EXPECT_EQ(second.position(), 300u);
    second.MoveTo(300);
    second.Write("end", 3);
    first.Flush();
    second.Flush();
  }
  ::close(fd);
  std::string expected;
  for (int k = 0; k < 100; ++k) expected += static_cast<char>('a' + k % 26);
  for (int k = 0; k < 100; ++k) expected += "xy";
  EXPECT_EQ(testing::ReadFile(dir / "out"), expected + "end");
}

TEST(OffsetWriter, FailedWriteEndsTheRunWithTheFileName) {
  TempDir dir;
  testing::WriteFile(dir / "out", "");
  const int fd = testing::OpenForReading(dir / "out");
  OffsetWriter writer(fd, "Model.vtu", 0);
  writer.Write("data", 4);
  try {
    writer.Flush();
    ADD_FAILURE() << "the write did not fail";
  } catch (const RunFailure& failure) {
    EXPECT_STREQ(failure.what(), "Model.vtu: cannot write: bad file descriptor");
  }
  ::close(fd);
}

// More values than one run holds, in order with gaps, then backwards, then
// at random with repeats: the last value given for a slot stays.
TEST(PlacedArray, ValuesInAnyOrderLandInTheirSlots) {
  constexpr std::uint64_t kSlots = 3 * PlacedArray::kRunBytes / 8 + 11;
  constexpr std::uint64_t kStart = 5;  // where the array's data begins
  std::vector<double> expected(kSlots, -1.0);
  TempDir dir;
  testing::WriteFile(dir / "out",
                     std::string(kStart, 'h') + std::string(kSlots * 8, '\0') + "tail");
  const int fd = testing::OpenForWriting(dir / "out", 0);
  ASSERT_GE(fd, 0);
  {
    // The slots not placed keep what was there: fill it first.
    OffsetWriter fill(fd, "out", kStart);
    for (std::uint64_t k = 0; k < kSlots; ++k) fill.Put(-1.0);
    fill.Flush();
  }
  PlacedArray array(fd, "out", kStart, 8);
  auto place = [&](std::uint64_t slot, double value) {
    array.Put(slot, &value);
    expected[slot] = value;
  };
  for (std::uint64_t k = 0; k < kSlots; ++k) {
    if (k % 1000 != 999) place(k, static_cast<double>(k));
  }
  for (std::uint64_t k = kSlots; k-- > kSlots - 5000;) place(k, 0.5 * static_cast<double>(k));
  std::mt19937_64 random(15);
  for (int n = 0; n < 20000; ++n) place(random() % kSlots, static_cast<double>(n) + 0.25);
  array.Flush();
  ::close(fd);

  const std::string bytes = testing::ReadFile(dir / "out");
  ASSERT_EQ(bytes.size(), kStart + kSlots * 8 + 4);
  EXPECT_EQ(bytes.substr(0, kStart), std::string(kStart, 'h'));
  EXPECT_EQ(bytes.substr(kStart + kSlots * 8), "tail");
  std::vector<double> got(kSlots);
  std::memcpy(got.data(), bytes.data() + kStart, kSlots * 8);
  EXPECT_TRUE(got == expected);
}

}  // namespace
}  // namespace sheet
