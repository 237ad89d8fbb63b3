// sheetsolve: solves the magnetic field of the model whose solver files
// sheetprep wrote, and writes the result files that sheetpost and sheetview
// read, and the summary of the solve.
#include "common/program_options.h"
#include "solve/linalg/blas_kernels.h"
#include "solve/solve_options.h"
#include "solve/solve_run.h"

int main(int argc, char** argv) {
  sheet::RestartOnFittingBlasKernels(argv);
  sheet::SolveRunOptions solve;
  sheet::ProgramOptions options;
  const sheet::ProgramDescription program = sheet::SolveProgram(solve);
  if (auto done = sheet::ParseProgramOptions(argc, argv, program, options)) return *done;
  std::string totals, conditions, band;
  try {
    const int status = sheet::RunProgram("sheetsolve", options, [&] {
      sheet::SolveReport report = sheet::RunSolve(solve, options.verbose);
      totals = std::move(report.totals);
      conditions = std::move(report.conditions);
      band = std::move(report.band);
      return report.summary;
    });
    if (status == 0 && options.verbose) {
      if (!totals.empty()) sheet::PrintProgramLine("sheetsolve", totals);
      if (!conditions.empty()) sheet::PrintProgramLine("sheetsolve", conditions);
      if (!band.empty()) sheet::PrintProgramLine("sheetsolve", band);
    }
    return status;
  } catch (const sheet::ModelUsageError& error) {
    sheet::PrintProgramLine("sheetsolve",
                            error.message + " (usage: " + sheet::ProgramSynopsis(program) + ")");
    return 2;
  }
}
