// When a file was last written, at the file system's full resolution:
// nanoseconds on POSIX systems, the 100 ns of Windows' file times (the C
// runtime's stat, and so std::filesystem on MinGW, keeps whole seconds
// there, which cannot order files written within one second).
#pragma once

#include <cstdint>
#include <optional>

namespace sheet {

// The last write of the regular file `name` (UTF-8), in units that compare
// only with one another; nothing when it is not a regular file or its time
// cannot be read.
std::optional<std::int64_t> FileWriteTime(const char* name);

}  // namespace sheet
