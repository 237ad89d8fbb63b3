/*
 * Serves a reader's bytes from one of two places. With a descriptor, reads are retried when
 * interrupted. With a memory view, bytes are consumed from the front in chunks no larger than
 * largest_read_. Every method treats fd_ below zero as memory mode.
 */
#include "common/input_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/fatal_exit.h"

namespace sheet {

InputSource::InputSource(std::string_view bytes, std::size_t largest_read)
    : memory_(bytes), largest_read_(std::max<std::size_t>(largest_read, 1)) {}

std::size_t InputSource::KnownSize() const {
  if (fd_ < 0) return memory_.size();
  struct stat status;
  // Pipes, devices and a failed fstat all report the size as unknown.
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
    return kUnknownSize;
  }
  return static_cast<std::size_t>(status.st_size);
}

std::size_t InputSource::Read(void* destination, std::size_t room, const std::string& name) {
  if (fd_ < 0) {
    // For example, room 100 with 30 bytes left and a cap of 8 hands out 8.
    const std::size_t count = std::min({room, memory_.size(), largest_read_});
    if (count == 0) return 0;  // an empty view may have no data pointer at all
    std::memcpy(destination, memory_.data(), count);
    memory_.remove_prefix(count);
    return count;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, destination, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    FatalExit({name, 0, 0, std::string("cannot read: ") + ErrorText(errno)});
  }
}

void InputSource::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting fd_ means a second Close, such as the destructor's, does not close the descriptor
  // again.
  fd_ = -1;
  memory_ = {};
}

}  // namespace sheet
