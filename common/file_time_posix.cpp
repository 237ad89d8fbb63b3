/*
 * Reads a regular file's last modification time through stat, in nanoseconds since the epoch.
 */
#include <sys/stat.h>

#include "common/file_time.h"

namespace sheet {

std::optional<std::int64_t> FileWriteTime(const char* name) {
  struct stat status {};
  if (stat(name, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
}

}  // namespace sheet
