// sheetprep: turns Ana.csv, Prop.csv and Model.msh in the working directory
// into the solver's input files.
#include "common/program_options.h"
#include "prep/preparation_run.h"

namespace {

// Help text passed as the program's about field; it lists every file a full run writes.
constexpr const char* kAbout =
    "Reads Ana.csv, Prop.csv and Model.msh in the working directory and writes the\n"
    "solver's input files t-dimension-data.txt, ch-curr-data.txt, g-belm-data.txt,\n"
    "g-celm-data.txt, t-lcs-data.txt, bh-table-data.txt, t-cntl-data.txt,\n"
    "t-node-data.txt, t-felm-data.txt, t-prop-data.txt and t-fixc-data.txt.\n"
    "Exit status 0 when every file is written, 1 at the first failure.\n";

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  // The only option is --check, which sets check through SetsFlag; arguments the parser does not
  // know are ignored, not reported.
  const sheet::ProgramDescription program{
      .name = "sheetprep",
      .about = kAbout,
      .options = {{"--check",
                   "",
                   "read the model as a run would, write nothing, and print every problem found; "
                   "exit status 1 when there is one",
                   {},
                   sheet::SetsFlag(check)}},
      .verbose_help =
          "say on standard error where a failure is, or what was done, with the "
          "warnings of --check",
      .unknown = sheet::UnknownArguments::ignored};
  sheet::ProgramOptions options;
  // When ParseProgramOptions returns a value, main ends with that status before any model file is
  // read.
  if (auto done = sheet::ParseProgramOptions(argc, argv, program, options)) return *done;
  // The check goes to RunModelCheck and bypasses RunProgram, which wraps only the preparation run.
  if (check) return sheet::RunModelCheck();
  // The verbose flag from the parsed options reaches RunPreparation through the callable.
  return sheet::RunProgram(program.name, options,
                           [&] { return sheet::RunPreparation(options.verbose); });
}
