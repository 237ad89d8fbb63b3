// The options every program shares, and the way a program adds its own.
//   --help       print the usage and exit 0
//   --version    print the version and exit 0
//   -v, --verbose  on failure, one line on standard error naming the file,
//                line and column, what was expected and what was found; on
//                success, a one-line summary
//   -C DIR       run in DIR instead of the current directory; a -C without a
//                directory is a usage error (exit status 2), a directory that
//                cannot be entered a failure (exit status 1), each said in
//                one line on standard error with or without -v
// With no arguments sheetprep and sheetpost behave exactly as they always
// do, and arguments they do not know are ignored. A program with options of
// its own (sheetmesh, sheetview) gets every argument that is not a shared
// option, in order, and names those of its options that take a value, so
// that the value goes with its option and is never taken for a shared one.
// Its own parser runs before -C is applied, so a usage error always comes
// first and nothing is done.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

struct ProgramOptions {
  bool verbose = false;
  std::string directory;  // empty: the current directory
  // Filled by the parser: the arguments that are not shared options, in
  // order, each option of `options_with_value` followed by its value.
  std::vector<std::string> own_arguments;
};

// What a program tells the parser about itself.
struct ProgramDescription {
  const char* name;   // "sheetprep"
  const char* usage;  // the --help text; its first line is "usage: SYNOPSIS"
  // The program's own options that take a value ("-o", "--scale").
  std::vector<std::string_view> options_with_value = {};
  // Checks the program's own arguments; returns the message of a usage error.
  std::function<std::optional<std::string>(const std::vector<std::string>&)> parse_own = {};
};

// Parses the arguments (UTF-8 on every platform, process_setup.h). Returns
// an exit status when the program is done and must write nothing (--help,
// --version: 0; a usage error: 2; a -C that could not be used: 1), else
// nothing and the options. -C is applied here, after the process is prepared
// (PrepareProcess) and before anything is written.
std::optional<int> ParseProgramOptions(int argc, char** argv, const ProgramDescription& program,
                                       ProgramOptions& options);

// Runs `run` and turns a failure into exit status 1, printing its reason
// with -v. `run` returns the success summary line, printed with -v.
template <typename Run>
int RunProgram(const char* program, const ProgramOptions& options, Run&& run);

// "PROGRAM: TEXT" as one line on standard error: the summary or failure
// that -v asks for, or a problem with the arguments.
void PrintProgramLine(const char* program, const std::string& text);

// A usage error, found after the arguments were parsed: "PROGRAM: MESSAGE
// (usage: SYNOPSIS)" on standard error, always; returns exit status 2.
int UsageError(const ProgramDescription& program, const std::string& message);

}  // namespace sheet

#include "common/fatal_exit.h"

#include <new>

namespace sheet {

template <typename Run>
int RunProgram(const char* program, const ProgramOptions& options, Run&& run) {
  try {
    std::string summary = run();
    if (options.verbose) PrintProgramLine(program, summary);
    return 0;
  } catch (const RunFailure& failure) {
    if (options.verbose) PrintProgramLine(program, failure.what());
  } catch (const std::bad_alloc&) {
    if (options.verbose) PrintProgramLine(program, "out of memory");
  }
  return 1;
}

}  // namespace sheet
