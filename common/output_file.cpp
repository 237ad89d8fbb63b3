/*
 * Buffers bytes and sends them to a file descriptor, to a string, or nowhere, as the constructor
 * chose. Write and Reserve fill the buffer. MakeRoom first swaps the 64 KiB buffer for a 1 MiB
 * one, and on each later fill flushes it instead. Flush, SyncToDisk and Close end the run through
 * FatalExit when the system call fails, clearing open_ first so the destructor writes and closes
 * nothing more.
 */
#include "common/output_file.h"

#include <unistd.h>
#if defined(_WIN32)
#include <io.h>
#endif
#include <cerrno>
#include <cstring>

#include "common/fatal_exit.h"

namespace sheet {

OutputFile::OutputFile(int fd, std::string name)
    : name_(std::move(name)), fd_(fd), buffer_(new char[kFirstBufferSize]) {
  position_ = buffer_.get();
  limit_ = position_ + kFirstBufferSize;
}

OutputFile::OutputFile(std::string* sink, std::string name)
    : name_(std::move(name)), sink_(sink), buffer_(new char[kFirstBufferSize]) {
  position_ = buffer_.get();
  limit_ = position_ + kFirstBufferSize;
}

OutputFile::OutputFile(Discarded, std::string name)
    : name_(std::move(name)), buffer_(new char[kFirstBufferSize]), discard_(true) {
  position_ = buffer_.get();
  limit_ = position_ + kFirstBufferSize;
}

OutputFile::~OutputFile() {
  if (!open_) return;
  // A failure is unwinding: keep what was written, and ignore further errors.
  WriteOut(buffer_.get(), static_cast<std::size_t>(position_ - buffer_.get()));
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::WriteOut(const char* data, std::size_t count) {
  if (discard_) return true;
  if (sink_ != nullptr) {
    sink_->append(data, count);
    return true;
  }
  // write may take fewer bytes than asked, so the loop goes on until all are out, and a call cut
  // short by a signal (EINTR) is retried.
  while (count > 0) {
    const ssize_t written = ::write(fd_, data, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

void OutputFile::MakeRoom() {
  const std::size_t pending = static_cast<std::size_t>(position_ - buffer_.get());
  // Once the buffer is full size, room comes only from writing it out; until then the pending
  // bytes move into a new 1 MiB buffer and nothing is written.
  if (static_cast<std::size_t>(limit_ - buffer_.get()) == kBufferSize) {
    Flush();
    return;
  }
  std::unique_ptr<char[]> grown(new char[kBufferSize]);
  std::memcpy(grown.get(), buffer_.get(), pending);
  buffer_ = std::move(grown);
  position_ = buffer_.get() + pending;
  limit_ = buffer_.get() + kBufferSize;
}

void OutputFile::Flush() {
  const std::size_t pending = static_cast<std::size_t>(position_ - buffer_.get());
  position_ = buffer_.get();
  if (!WriteOut(buffer_.get(), pending)) {
    const int error = errno;
    open_ = false;
    ::close(fd_);
    FatalExit({name_, 0, 0, std::string("cannot write: ") + ErrorText(error)});
  }
}

void OutputFile::Write(std::string_view text) {
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(limit_ - position_);
    if (room == 0) {
      MakeRoom();
      continue;
    }
    const std::size_t count = text.size() < room ? text.size() : room;
    std::memcpy(position_, text.data(), count);
    position_ += count;
    text.remove_prefix(count);
  }
}

void OutputFile::SyncToDisk() {
  if (!open_) return;
  Flush();
#if defined(_WIN32)
  const bool failed = fd_ >= 0 && ::_commit(fd_) != 0;
#else
  // EINVAL and EROFS mean the descriptor cannot be synced, as with a pipe or a read-only file
  // system, and are not counted as failures.
  const bool failed = fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS;
#endif
  if (failed) {
    const int error = errno;
    open_ = false;
    ::close(fd_);
    FatalExit({name_, 0, 0, std::string("cannot write: ") + ErrorText(error)});
  }
}

void OutputFile::Discard() {
  if (!open_) return;
  // Clearing open_ makes later calls to Close, SyncToDisk and the destructor return at once, so
  // the dropped bytes are never written.
  open_ = false;
  position_ = buffer_.get();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void OutputFile::Close() {
  if (!open_) return;
  Flush();
  open_ = false;
  // open_ is already false here, so a fatal close error does not lead the destructor to flush or
  // close the descriptor a second time.
  if (fd_ >= 0 && ::close(fd_) != 0) {
    FatalExit({name_, 0, 0, std::string("cannot close: ") + ErrorText(errno)});
  }
}

}  // namespace sheet
