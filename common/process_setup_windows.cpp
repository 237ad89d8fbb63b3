#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "common/process_setup.h"
#include "common/wide_text.h"

namespace {
struct StartupInfo {
  int new_mode = 0;
};
}  // namespace

extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                              int expand_wildcards, StartupInfo* startup);

namespace sheet {

void PrepareProcess() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The C runtime's own split of the wide command line, the one that wmain
  // would be given (msvcrt.dll; no further DLL needed).
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  StartupInfo startup;
  std::vector<std::string> arguments;
  if (__wgetmainargs(&count, &wide, &environment, 0, &startup) < 0 || wide == nullptr) {
    return arguments;
  }
  for (int i = 1; i < count; ++i) arguments.push_back(NarrowToUtf8(wide[i]));
  return arguments;
}

}  // namespace sheet
