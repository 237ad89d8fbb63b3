#include "common/program_options.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "common/file_open.h"
#include "common/process_setup.h"

namespace sheet {

void PrintFailure(const char* program, const std::string& text) {
  std::string line = std::string(program) + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int UsageError(const char* program, const std::string& message) {
  PrintFailure(program, message + " (" + program + " --help shows the usage)");
  return 2;
}

std::optional<int> ParseProgramOptions(int argc, char** argv, const char* program,
                                       const char* usage, ProgramOptions& options) {
  PrepareProcess();
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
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
    } else if (argument == "-C" && i + 1 < arguments.size()) {
      options.directory = arguments[++i];
    } else {
      options.own_arguments.emplace_back(argument);
      const auto& with_value = options.own_options_with_value;
      if (i + 1 < arguments.size() &&
          std::find(with_value.begin(), with_value.end(), argument) != with_value.end()) {
        options.own_arguments.emplace_back(arguments[++i]);
      }
    }
  }
  if (!options.directory.empty()) {
    const std::string failed = ChangeDirectory(options.directory.c_str());
    if (!failed.empty()) {
      PrintFailure(program, "cannot change to directory " + options.directory + ": " + failed);
      return 1;
    }
  }
  return std::nullopt;
}

}  // namespace sheet
