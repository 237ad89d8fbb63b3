#include "common/program_options.h"

#include <algorithm>
#include <cstdio>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/process_setup.h"

namespace sheet {
namespace {

constexpr int kUsageErrorStatus = 2;

// The first line of the usage text without its "usage: ", e.g.
// "sheetprep [-v] [-C DIR]".
std::string_view Synopsis(std::string_view usage) {
  usage = usage.substr(0, usage.find('\n'));
  constexpr std::string_view kPrefix = "usage: ";
  if (usage.starts_with(kPrefix)) usage.remove_prefix(kPrefix.size());
  return usage;
}

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

void PrintProgramLine(const char* program, const std::string& text) {
  Print(stderr, std::string(program) + ": " + text + "\n");
}

int UsageError(const ProgramDescription& program, const std::string& message) {
  PrintProgramLine(program.name,
                   message + " (usage: " + std::string(Synopsis(program.usage)) + ")");
  return kUsageErrorStatus;
}

std::optional<int> ParseProgramOptions(int argc, char** argv, const ProgramDescription& program,
                                       ProgramOptions& options) {
  PrepareProcess();
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  bool directory_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool has_value = i + 1 < arguments.size();
    if (argument == "--help") {
      Print(stdout, program.usage);
      return 0;
    }
    if (argument == "--version") {
      Print(stdout, std::string(program.name) + " " + SHEET_VERSION + "\n");
      return 0;
    }
    if (argument == "-v" || argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "-C") {
      directory_given = true;
      options.directory = has_value ? arguments[++i] : "";
    } else {
      options.own_arguments.push_back(argument);
      const auto& with_value = program.options_with_value;
      if (has_value &&
          std::find(with_value.begin(), with_value.end(), argument) != with_value.end()) {
        options.own_arguments.push_back(arguments[++i]);
      }
    }
  }
  if (directory_given && options.directory.empty()) {
    return UsageError(program, "-C needs a directory");
  }
  if (program.parse_own) {
    if (const std::optional<std::string> error = program.parse_own(options.own_arguments)) {
      return UsageError(program, *error);
    }
  }
  if (directory_given) {
    const std::string failed = ChangeDirectory(options.directory.c_str());
    if (!failed.empty()) {
      PrintProgramLine(
          program.name,
          DescribeFailure({options.directory, 0, 0, "cannot change to this directory: " + failed}));
      return 1;
    }
  }
  return std::nullopt;
}

}  // namespace sheet
