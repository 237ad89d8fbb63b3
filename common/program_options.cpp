#include "common/program_options.h"

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "common/fatal_exit.h"

namespace sheet {
namespace {

constexpr int kUsageError = 2;

// The first line of the usage text without its "usage: ", e.g.
// "sheetprep [-v] [-C DIR]".
std::string_view Synopsis(std::string_view usage) {
  usage = usage.substr(0, usage.find('\n'));
  constexpr std::string_view kPrefix = "usage: ";
  if (usage.starts_with(kPrefix)) usage.remove_prefix(kPrefix.size());
  return usage;
}

}  // namespace

void PrintProgramLine(const char* program, const std::string& text) {
  std::string line = std::string(program) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<int> ParseProgramOptions(int argc, char** argv, const char* program,
                                       const char* usage, ProgramOptions& options) {
  IgnoreWriteSignals();
  bool directory_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("%s %s\n", program, SHEET_VERSION);
      return 0;
    }
    if (argument == "-v" || argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "-C") {
      directory_given = true;
      options.directory = i + 1 < argc ? argv[++i] : "";
    }
  }
  if (directory_given && options.directory.empty()) {
    PrintProgramLine(program, "-C needs a directory (usage: " + std::string(Synopsis(usage)) + ")");
    return kUsageError;
  }
  if (directory_given && ::chdir(options.directory.c_str()) != 0) {
    const int error = errno;
    PrintProgramLine(program,
                     DescribeFailure({options.directory, 0, 0,
                                      "cannot change to this directory: " + ErrorText(error)}));
    return 1;
  }
  return std::nullopt;
}

}  // namespace sheet
