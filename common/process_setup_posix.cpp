/*
 * Ignores SIGPIPE and SIGXFSZ, and returns the arguments after the program name (none when argc is
 * zero).
 */
#include <csignal>

#include "common/process_setup.h"

namespace sheet {

void PrepareProcess() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace sheet
