// The options both programs share. They are additions: with no arguments a
// program behaves exactly as it always does, and arguments it does not know
// are ignored.
//   --help       print the usage and exit 0
//   --version    print the version and exit 0
//   -v, --verbose  on failure, one line on standard error naming the file,
//                line and column, what was expected and what was found; on
//                success, a one-line summary
//   -C DIR       run in DIR instead of the current directory
// A program with arguments of its own (sheetmesh) gets every argument that
// is not one of these, in order, and names those of its options that take a
// value, so that the value is passed on with its option and never taken for
// a shared option.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

struct ProgramOptions {
  bool verbose = false;
  std::string directory;  // empty: the current directory
  // Set by the program before parsing: its own options that take a value.
  std::vector<std::string_view> own_options_with_value;
  // Filled by the parser: the arguments it does not take, in order.
  std::vector<std::string> own_arguments;
};

// Parses the arguments. Returns an exit status when the program is done
// (--help, --version, or a -C that could not be used), else nothing and the
// options. -C is applied here, after the process is prepared (PrepareProcess)
// and before anything is written.
std::optional<int> ParseProgramOptions(int argc, char** argv, const char* program,
                                       const char* usage, ProgramOptions& options);

// Runs `run` and turns a failure into exit status 1, printing its reason
// with -v. `run` returns the success summary line.
template <typename Run>
int RunProgram(const char* program, const ProgramOptions& options, Run&& run);

void PrintFailure(const char* program, const std::string& text);

// A usage error: one line on standard error, always; returns exit status 2.
int UsageError(const char* program, const std::string& message);

}  // namespace sheet

#include "common/fatal_exit.h"

#include <new>

namespace sheet {

template <typename Run>
int RunProgram(const char* program, const ProgramOptions& options, Run&& run) {
  try {
    std::string summary = run();
    if (options.verbose) PrintFailure(program, summary);
    return 0;
  } catch (const RunFailure& failure) {
    if (options.verbose) PrintFailure(program, failure.what());
  } catch (const std::bad_alloc&) {
    if (options.verbose) PrintFailure(program, "out of memory");
  }
  return 1;
}

}  // namespace sheet
