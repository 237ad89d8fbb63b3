// A program's command line, declared once as a table of options from which
// the parser, the --help text and the usage line all come. Every program's
// table holds the shared options around its own:
//   -v, --verbose  on failure, one line on standard error naming the file,
//                line and column, what was expected and what was found; on
//                success, a one-line summary
//   -C DIR       run in DIR instead of the current directory; a -C without a
//                directory is a usage error (exit status 2), a directory that
//                cannot be entered a failure (exit status 1), each said in
//                one line on standard error with or without -v
//   --help       print the usage and exit 0
//   --version    print the version and exit 0
// An option's value is the argument after it, whatever it looks like, so
// that it is never taken for an option. A program with options of its own
// refuses an unknown option (an argument of more than one character that
// starts with '-') as a usage error; sheetprep and sheetpost ignore the
// arguments they do not know, and with no arguments behave exactly as they
// always do. Every usage error comes before -C is applied, so that nothing
// is done.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// The message of a usage error ("--scale needs a factor"), or nothing.
using ArgumentError = std::optional<std::string>;

// One row of a program's table of options.
struct ProgramOption {
  // The option's spellings, the first of them in the usage line: "--scale",
  // or "-v, --verbose".
  std::string_view name;
  // The name of its value in the usage line and the help ("FACTOR"); empty
  // for an option that takes no value.
  std::string_view value;
  // Its help, as one text; --help wraps it to the console's width.
  std::string_view help;
  // What a missing or empty value is said to need: "a factor" makes
  // "--scale needs a factor". Empty: the value's name.
  std::string_view needs = {};
  // Takes the value (empty for an option without one).
  std::function<ArgumentError(const std::string& value)> take = {};
};

// A `take` for an option without a value that sets `flag`.
inline std::function<ArgumentError(const std::string&)> SetsFlag(bool& flag) {
  return [&flag](const std::string&) -> ArgumentError {
    flag = true;
    return std::nullopt;
  };
}

enum class UnknownArguments { refused, ignored };

inline constexpr std::string_view kVerboseHelp =
    "say on standard error where a failure is, or what was done";
inline constexpr std::string_view kDirectoryHelp = "work in DIR instead of the current directory";

// What a program tells the parser about itself.
struct ProgramDescription {
  const char* name;  // "sheetprep"
  // The lines of --help between the usage line and the options, each ended
  // by a line end.
  std::string_view about;
  // The program's own options, listed after -v and -C and before --help
  // and --version.
  std::vector<ProgramOption> options = {};
  // The arguments that are not options: their name in the usage line
  // ("MESH.msh"), and what takes each of them. Without `take_operand` they
  // are ignored.
  std::string_view operands = {};
  std::function<ArgumentError(const std::string& operand)> take_operand = {};
  // Checks the arguments as a whole, once each of them has been taken.
  std::function<ArgumentError()> check = {};
  // The help of -v and -C, where the program says more.
  std::string_view verbose_help = kVerboseHelp;
  std::string_view directory_help = kDirectoryHelp;
  UnknownArguments unknown = UnknownArguments::refused;
};

// What the shared options asked for.
struct ProgramOptions {
  bool verbose = false;
  std::string directory;  // empty: the current directory
};

// Parses the arguments (UTF-8 on every platform, process_setup.h), giving
// each of the program's own to its `take`. Returns an exit status when the
// program is done and must write nothing (--help, --version: 0; a usage
// error, "PROGRAM: MESSAGE (usage: SYNOPSIS)" on standard error: 2; a -C
// that could not be used: 1), else nothing and the options.
// -C is applied here, after the process is prepared (PrepareProcess) and
// before anything is written. --help and --version win over a usage error.
std::optional<int> ParseProgramOptions(int argc, char** argv, const ProgramDescription& program,
                                       ProgramOptions& options);

// The usage line that a usage error's message ends with:
// "sheetmesh [-v] [-C DIR] [--scale FACTOR] [-o FILE] MESH.msh".
std::string ProgramSynopsis(const ProgramDescription& program);

// Runs `run` and turns a failure into exit status 1, printing its reason
// with -v. `run` returns the success summary line, printed with -v.
template <typename Run>
int RunProgram(const char* program, const ProgramOptions& options, Run&& run);

// "PROGRAM: TEXT" as one line on standard error: the summary or failure
// that -v asks for, or a problem with the arguments.
void PrintProgramLine(const char* program, const std::string& text);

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
