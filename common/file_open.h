// Opening files by name (relative to the working directory, UTF-8), with the
// sharing rules of every file the programs touch:
// - an input is shared for reading only: the open fails while another program
//   holds the file open for writing, and while it is open nobody may write it;
// - an output is not shared at all: the open fails while any other program
//   holds the file open, and it is emptied only once it is held, so a failed
//   open never empties a file that somebody else is using.
// On Windows this is what the share modes of CreateFileW say
// (file_open_windows.cpp). On POSIX systems it rests on advisory locks
// (file_open_posix.cpp): an open-file-description lock over the whole file,
// which spreadsheets' record locks (fcntl) conflict with, and a flock lock,
// which other programs of this kind take. Devices and pipes (an output linked
// to /dev/null) are opened without a lock.
//
// A failed open ends the run (FatalExit) with the name and the reason; the
// reasons read the same on every platform ("no such file or directory",
// "in use by another program").
#pragma once

#include <string>

namespace sheet {

enum class OpenError { none, not_found, exists, in_use, other };

struct OpenResult {
  int fd = -1;  // a C runtime descriptor in binary mode, for read() and write()
  OpenError error = OpenError::none;
  std::string reason;  // "no such file or directory", "in use by another program"
};

OpenResult TryOpenInput(const char* name);
OpenResult TryOpenOutput(const char* name);

// Whether anything of that name exists, whatever it is and whoever holds it:
// for inputs that a program reads only when they are there.
bool FileExists(const char* name);

// The descriptor of the opened file, or FatalExit.
int OpenInput(const char* name);
int OpenOutput(const char* name);

// For an output written under a temporary name and renamed into place
// (common/replacing_output.h):
// - a new file of that name, created for writing with no sharing; fails with
//   OpenError::exists when the name is taken;
// - an existing file held as an output is (no sharing) but not emptied, so
//   that it cannot be in use while it is replaced; OpenError::not_found when
//   there is none (on Windows the rename itself refuses a file in use, and
//   this only checks);
// - the rename over an existing file, and the removal of a file;
// - the rename to a name that is free, which never replaces anything: fails
//   with OpenError::exists when the name is taken by then.
OpenResult TryCreateNew(const char* name);
OpenResult TryHoldExisting(const char* name);
// Empty on success, else the reason ("permission denied").
std::string RenameOver(const char* from, const char* to);
OpenResult RenameIfNew(const char* from, const char* to);
void RemoveFile(const char* name);

// Changes the working directory; empty on success, else the reason.
std::string ChangeDirectory(const char* name);

// The results every platform reports alike.
OpenResult OpenFailed(int error);  // an errno value
OpenResult OpenInUse();

}  // namespace sheet
