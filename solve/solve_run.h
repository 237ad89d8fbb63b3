// The spine of sheetsolve: the solver files read back, the model built and
// solved, the result files and the summary written.
#pragma once

#include <string>

#include "solve/solve_options.h"

namespace sheet {

// What -v prints after the solve: its summary line, then the totals of the
// summary table, then (with a boundary sheet) the conditions used, then
// (with a machine's band) what the air-gap element is made of.
struct SolveReport {
  std::string summary;
  std::string totals;
  std::string conditions;  // empty without a boundary sheet
  std::string band;        // the air-gap band's line; empty without one
};

// Solves in the working directory. With `verbose`, each Newton step's line
// goes to standard error as it ends. Throws ModelUsageError, before anything
// is written, when --force-on names a region that the model does not have.
SolveReport RunSolve(const SolveRunOptions& options, bool verbose);

}  // namespace sheet
