/*
 * Writes bytes at explicit file offsets. WriteAt loops until every byte is out. OffsetWriter
 * gathers bytes in its buffer and hands a full or flushed buffer to WriteAt at flushed_to_, then
 * advances that offset by what went out. Write copies inline when the data fits and leaves larger
 * data to WriteAcross.
 */
#include "common/positional_output.h"

#include <cerrno>

#include "common/fatal_exit.h"

#if defined(_WIN32)
#include <io.h>
#include <climits>
#else
#include <unistd.h>
#endif

namespace sheet {

int WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
#if defined(_WIN32)
  // No pwrite: seek, then write; nothing else writes this descriptor.
  if (_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return errno;
  while (count > 0) {
    // _write takes an unsigned count and returns an int, so a count above INT_MAX goes out in
    // pieces of at most INT_MAX.
    const unsigned chunk = count < INT_MAX ? static_cast<unsigned>(count) : INT_MAX;
    const int written = _write(fd, bytes, chunk);
    if (written < 0) return errno;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
#else
  while (count > 0) {
    // pwrite may write fewer bytes than asked, so the loop advances the offset and retries the
    // rest. An interrupted call (EINTR) is retried, not reported.
    const ssize_t written = ::pwrite(fd, bytes, count, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    offset += static_cast<std::uint64_t>(written);
    count -= static_cast<std::size_t>(written);
  }
#endif
  return 0;
}

OffsetWriter::OffsetWriter(int fd, std::string name, std::uint64_t offset, std::size_t buffer_size)
    : fd_(fd),
      name_(std::move(name)),
      flushed_to_(offset),
      buffer_(new char[buffer_size]),
      position_(buffer_.get()),
      limit_(buffer_.get() + buffer_size) {}

void OffsetWriter::Flush() {
  const std::size_t pending = static_cast<std::size_t>(position_ - buffer_.get());
  if (pending == 0) return;
  if (const int error = WriteAt(fd_, flushed_to_, buffer_.get(), pending)) {
    FatalExit({name_, 0, 0, "cannot write: " + ErrorText(error)});
  }
  flushed_to_ += pending;
  position_ = buffer_.get();
}

void OffsetWriter::MoveTo(std::uint64_t offset) {
  // Flushing first matters: the buffered bytes belong at the old flushed_to_, which is replaced
  // next.
  Flush();
  flushed_to_ = offset;
}

void OffsetWriter::WriteAcross(const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    if (position_ == limit_) Flush();
    const std::size_t room = static_cast<std::size_t>(limit_ - position_);
    const std::size_t part = count < room ? count : room;
    std::memcpy(position_, bytes, part);
    position_ += part;
    bytes += part;
    count -= part;
  }
}

}  // namespace sheet
