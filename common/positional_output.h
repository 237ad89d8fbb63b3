// Writing a file at given offsets rather than at its end: for an output whose
// parts are all sized before any of them is written (Model.vtu), so that
// several parts can be written in one pass over the inputs, each from its own
// place, and values that arrive in any order go straight to theirs.
//
// The file's own position is never relied on: a descriptor written this way
// must not be written sequentially too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace sheet {

// Writes `count` bytes at `offset` of the open file `fd`; returns 0, or the
// errno value of the failure.
int WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t count);

// A buffered stretch of a file: bytes go out one after another from a start
// offset. A failed write ends the run (FatalExit: "NAME: cannot write:
// REASON"). What is still buffered when it is destroyed is dropped: Flush()
// before the file is completed.
class OffsetWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = std::size_t{256} << 10;

  OffsetWriter(int fd, std::string name, std::uint64_t offset,
               std::size_t buffer_size = kDefaultBufferSize);
  OffsetWriter(const OffsetWriter&) = delete;
  OffsetWriter& operator=(const OffsetWriter&) = delete;

  void Write(const void* data, std::size_t count) {
    if (count <= static_cast<std::size_t>(limit_ - position_)) [[likely]] {
      std::memcpy(position_, data, count);
      position_ += count;
      return;
    }
    WriteAcross(data, count);
  }
  // A value's bytes as they stand in memory (the hosts are little-endian).
  template <typename T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Write(&value, sizeof value);
  }

  // The offset of the next byte written.
  std::uint64_t position() const {
    return flushed_to_ + static_cast<std::uint64_t>(position_ - buffer_.get());
  }

  // Writes out what is buffered.
  void Flush();
  // Writes out what is buffered and goes on at `offset`.
  void MoveTo(std::uint64_t offset);

 private:
  void WriteAcross(const void* data, std::size_t count);

  int fd_;
  std::string name_;
  std::uint64_t flushed_to_;  // the offset of the buffer's first byte
  std::unique_ptr<char[]> buffer_;
  char* position_;
  char* limit_;
};

}  // namespace sheet
