// Descriptors that tests open themselves and hand to a reader or a writer,
// the same on every platform: in binary mode (Windows' C runtime would
// otherwise translate line ends and end a file at a ^Z) and, on POSIX
// systems, closed at an exec, as the programs' own are. And a file held by a
// reader elsewhere, as a viewer holds the file it shows.
#pragma once

#include <fcntl.h>

#include <string>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include "common/wide_text.h"
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace sheet::testing {

#if defined(_WIN32)
inline constexpr int kDescriptorFlags = O_BINARY;
#else
inline constexpr int kDescriptorFlags = O_CLOEXEC;
#endif

inline int OpenForReading(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | kDescriptorFlags);
}

// `flags` adds to writing: O_CREAT, O_TRUNC, O_APPEND.
inline int OpenForWriting(const std::string& path, int flags) {
  return ::open(path.c_str(), O_WRONLY | kDescriptorFlags | flags, 0644);
}

// Whether the descriptor is still open.
inline bool IsOpen(int fd) {
#if defined(_WIN32)
  return _get_osfhandle(fd) != -1;
#else
  return ::fcntl(fd, F_GETFD) != -1;
#endif
}

// `path` held open for reading until this is destroyed, as another program
// reading it would: on Windows a handle that shares reading only, on POSIX a
// shared flock on a description of its own.
class HeldForReading {
 public:
#if defined(_WIN32)
  explicit HeldForReading(const std::string& path)
      : handle_(CreateFileW(WidenUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldForReading() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool holds() const { return handle_ != INVALID_HANDLE_VALUE; }
#else
  explicit HeldForReading(const std::string& path) : fd_(OpenForReading(path)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_SH) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~HeldForReading() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool holds() const { return fd_ >= 0; }
#endif
  HeldForReading(const HeldForReading&) = delete;
  HeldForReading& operator=(const HeldForReading&) = delete;

 private:
#if defined(_WIN32)
  HANDLE handle_;
#else
  int fd_;
#endif
};

}  // namespace sheet::testing
