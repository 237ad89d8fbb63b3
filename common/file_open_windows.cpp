// The sharing rules on Windows are the share modes of CreateFileW: an input
// is opened for reading and shares reading only, so the open fails while
// another program has the file open for writing and nobody can open it for
// writing meanwhile; an output shares nothing. Names are UTF-8, widened for
// the wide functions. The handle becomes a C runtime descriptor in binary
// mode: no text-mode translation anywhere.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/wide_text.h"

namespace sheet {
namespace {

bool IsDirectory(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The failure of a Windows call, as the POSIX systems word it.
OpenResult Failure(DWORD error, const std::wstring& name) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return OpenInUse();
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return OpenFailed(ENOENT);
    case ERROR_ACCESS_DENIED:
      return OpenFailed(IsDirectory(name) ? EISDIR : EACCES);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return OpenFailed(EEXIST);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return OpenFailed(ENOSPC);
    case ERROR_WRITE_PROTECT:
      return OpenFailed(EROFS);
    case ERROR_DIRECTORY:
      return OpenFailed(ENOTDIR);
    default:
      return OpenFailed(EIO);
  }
}

OpenResult Descriptor(HANDLE handle, int flags) {
  OpenResult result;
  result.fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (result.fd < 0) {
    CloseHandle(handle);
    return OpenFailed(EMFILE);
  }
  return result;
}

OpenResult Open(const char* name, DWORD access, DWORD share, DWORD disposition) {
  const std::wstring wide = WidenUtf8(name);
  HANDLE handle = CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failure(GetLastError(), wide);
  return Descriptor(handle, access == GENERIC_READ ? _O_RDONLY : _O_WRONLY);
}

}  // namespace

OpenResult TryOpenInput(const char* name) {
  return Open(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

OpenResult TryOpenOutput(const char* name) {
  const std::wstring wide = WidenUtf8(name);
  // Opened without emptying, and emptied only once the open without sharing
  // has succeeded: a file that another program holds is never emptied.
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failure(GetLastError(), wide);
  if (!SetEndOfFile(handle)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    return Failure(error, wide);
  }
  return Descriptor(handle, _O_WRONLY);
}

OpenResult TryCreateNew(const char* name) { return Open(name, GENERIC_WRITE, 0, CREATE_NEW); }

OpenResult TryHoldExisting(const char* name) {
  // Only a check: the rename itself refuses a file that is in use by then.
  OpenResult held = Open(name, GENERIC_WRITE, 0, OPEN_EXISTING);
  if (held.fd >= 0) {
    _close(held.fd);
    held.fd = -1;
  }
  return held;
}

std::string RenameOver(const char* from, const char* to) {
  const std::wstring wide_to = WidenUtf8(to);
  if (MoveFileExW(WidenUtf8(from).c_str(), wide_to.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  return Failure(GetLastError(), wide_to).reason;
}

OpenResult RenameIfNew(const char* from, const char* to) {
  const std::wstring wide_to = WidenUtf8(to);
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
  if (MoveFileExW(WidenUtf8(from).c_str(), wide_to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
  const DWORD error = GetLastError();
  // Whatever the reason given (a directory there says "access denied"), a
  // name that is taken is taken.
  if (GetFileAttributesW(wide_to.c_str()) != INVALID_FILE_ATTRIBUTES) return OpenFailed(EEXIST);
  return Failure(error, wide_to);
}

void RemoveFile(const char* name) { DeleteFileW(WidenUtf8(name).c_str()); }

bool FileExists(const char* name) {
  return GetFileAttributesW(WidenUtf8(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ChangeDirectory(const char* name) {
  const std::wstring wide = WidenUtf8(name);
  if (SetCurrentDirectoryW(wide.c_str())) return {};
  return Failure(GetLastError(), wide).reason;
}

}  // namespace sheet
