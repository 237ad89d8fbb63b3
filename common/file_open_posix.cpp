// The sharing rules on POSIX systems: advisory locks that every cooperating
// program takes. Two kinds are taken on each regular file, since neither
// sees the other: an open-file-description lock (fcntl F_OFD_SETLK) over the
// whole file, which conflicts with the record locks that spreadsheets hold
// on the files they have open, and a flock lock, which other programs take.
// Where a system has no open-file-description locks, flock alone is taken.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/fatal_exit.h"
#include "common/file_open.h"

namespace sheet {
namespace {

enum class Lock { shared, exclusive };

// Reads and writes block as usual once the file is open. Returns an errno
// value, 0 on success; the descriptor is closed on failure.
int ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return 0;
  const int error = errno;
  ::close(fd);
  return error;
}

bool IsBusy(int error) { return error == EWOULDBLOCK || error == EAGAIN || error == EACCES; }

// 0, EWOULDBLOCK when another program holds a conflicting lock, else errno.
int LockRecords(int fd, Lock lock) {
#if defined(F_OFD_SETLK)
  struct flock whole_file = {};
  whole_file.l_type = lock == Lock::shared ? F_RDLCK : F_WRLCK;
  whole_file.l_whence = SEEK_SET;  // from the start, length 0: the whole file
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &whole_file) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno == EINVAL) return 0;  // no such locks here: flock alone
    return IsBusy(errno) ? EWOULDBLOCK : errno;
  }
#else
  (void)fd;
  (void)lock;
  return 0;
#endif
}

int LockWhole(int fd, Lock lock) {
  for (;;) {
    if (::flock(fd, (lock == Lock::shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Takes the locks on a freshly opened file, or closes it and says why not.
// Devices and pipes (an output linked to /dev/null, say) are not files that
// another program holds, and a lock on one would be shared by every program
// on the machine, so they are taken without a lock.
OpenResult Hold(int fd, Lock lock, bool empty_it) {
  struct stat status;
  const int unusable = ::fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
  if (unusable != 0) {
    ::close(fd);
    return OpenFailed(unusable);
  }
  if (S_ISREG(status.st_mode)) {
    int error = LockRecords(fd, lock);
    if (error == 0) error = LockWhole(fd, lock);
    if (error != 0) {
      ::close(fd);
      return error == EWOULDBLOCK ? OpenInUse() : OpenFailed(error);
    }
    if (empty_it && ::ftruncate(fd, 0) != 0) {
      error = errno;
      ::close(fd);
      return OpenFailed(error);
    }
  }
  OpenResult result;
  result.fd = fd;
  return result;
}

}  // namespace

OpenResult TryOpenInput(const char* name) {
  // Not blocking on the open: a FIFO with no writer would wait forever.
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return OpenFailed(errno);
  if (const int error = ClearNonBlocking(fd)) return OpenFailed(error);
  return Hold(fd, Lock::shared, false);
}

OpenResult TryOpenOutput(const char* name) {
  // Not O_TRUNC: the file is emptied only once the lock is held.
  // Not blocking on the open: a FIFO with no reader fails (ENXIO) instead of
  // waiting forever.
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return OpenFailed(errno);
  if (const int error = ClearNonBlocking(fd)) return OpenFailed(error);
  return Hold(fd, Lock::exclusive, true);
}

OpenResult TryCreateNew(const char* name) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return OpenFailed(errno);
  return Hold(fd, Lock::exclusive, false);
}

OpenResult TryHoldExisting(const char* name) {
  const int fd = ::open(name, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return OpenFailed(errno);
  if (const int error = ClearNonBlocking(fd)) return OpenFailed(error);
  return Hold(fd, Lock::exclusive, false);
}

std::string RenameOver(const char* from, const char* to) {
  if (std::rename(from, to) == 0) return {};
  return ErrorText(errno);
}

OpenResult RenameIfNew(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return OpenFailed(errno);
#endif
  // A file system that cannot rename without replacing: a hard link, which
  // never replaces either, then the temporary name removed.
  if (::link(from, to) != 0) return OpenFailed(errno);
  ::unlink(from);
  return {};
}

void RemoveFile(const char* name) { ::unlink(name); }

bool FileExists(const char* name) {
  struct stat status;
  return ::stat(name, &status) == 0;
}

std::string ChangeDirectory(const char* name) {
  if (::chdir(name) == 0) return {};
  return ErrorText(errno);
}

}  // namespace sheet
