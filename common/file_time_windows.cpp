/*
 * Reads a file's last write time through GetFileAttributesExW and refuses directories. The result
 * is the 64-bit file time, counted in 100 ns units.
 */
#include <windows.h>

#include "common/file_time.h"
#include "common/wide_text.h"

namespace sheet {

std::optional<std::int64_t> FileWriteTime(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WidenUtf8(name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  // The high 32-bit half is shifted up and joined with the low half.
  return static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                   data.ftLastWriteTime.dwLowDateTime);
}

}  // namespace sheet
