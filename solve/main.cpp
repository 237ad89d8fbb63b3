// sheetsolve: solves the magnetic field of the model whose solver files
// sheetprep wrote, and writes the result files that sheetpost and sheetview
// read.
#include "common/program_options.h"
#include "solve/solve_options.h"
#include "solve/solve_run.h"

int main(int argc, char** argv) {
  sheet::SolveRunOptions solve;
  sheet::ProgramOptions options;
  if (auto done = sheet::ParseProgramOptions(argc, argv, sheet::SolveProgram(solve), options)) {
    return *done;
  }
  return sheet::RunProgram("sheetsolve", options,
                           [&] { return sheet::RunSolve(solve, options.verbose); });
}
