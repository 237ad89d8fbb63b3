// hold_file: holds a file as another program would while it has it open,
// for the tests of the programs' sharing rules.
//
//   hold_file MODE FILE
//
// MODE is how the file is held:
//   write   (Windows) open for writing, sharing nothing, as an editor that
//           has the file open does
//   record  (POSIX) an exclusive record lock over the whole file (fcntl), as
//           spreadsheets such as LibreOffice take on the files they have open
//   flock   (POSIX) an exclusive flock lock, as programs of this kind take
// Once the file is held, FILE.held is created; the file is let go and the
// program ends (exit status 0) when FILE.held is removed. A file that cannot
// be held ends it at once with exit status 1 and the reason.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#if defined(_WIN32)
#include <windows.h>

#include "common/wide_text.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#endif

#include "common/file_open.h"
#include "common/process_setup.h"

namespace {

constexpr const char* kUsage = "usage: hold_file write|record|flock FILE\n";

#if defined(_WIN32)
// The handle stays open until the process ends.
bool Hold(const std::string& mode, const std::string& name) {
  if (mode != "write") return false;
  const HANDLE handle = CreateFileW(sheet::WidenUtf8(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle != INVALID_HANDLE_VALUE;
}
#else
bool Hold(const std::string& mode, const std::string& name) {
  if (mode != "record" && mode != "flock") return false;
  const int fd = ::open(name.c_str(), O_RDWR);
  if (fd < 0) return false;
  if (mode == "flock") return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  struct flock whole_file = {};
  whole_file.l_type = F_WRLCK;
  whole_file.l_whence = SEEK_SET;
  return ::fcntl(fd, F_SETLK, &whole_file) == 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  sheet::PrepareProcess();
  const std::vector<std::string> arguments = sheet::ProgramArguments(argc, argv);
  if (arguments.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& mode = arguments[0];
  const std::string& name = arguments[1];
  if (!Hold(mode, name)) {
    std::fprintf(stderr, "hold_file: %s: cannot hold it (%s)\n", name.c_str(), mode.c_str());
    return 1;
  }
  const std::string marker = name + ".held";
  const sheet::OpenResult created = sheet::TryOpenOutput(marker.c_str());
  if (created.fd < 0) {
    std::fprintf(stderr, "hold_file: %s: %s\n", marker.c_str(), created.reason.c_str());
    return 1;
  }
  ::close(created.fd);
  while (sheet::FileExists(marker.c_str())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}
