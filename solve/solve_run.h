// The spine of sheetsolve: the solver files read back, the model built and
// solved, the four result files written.
#pragma once

#include <string>

#include "solve/solve_options.h"

namespace sheet {

// Solves in the working directory; returns the summary that -v prints. With
// `verbose`, each Newton step's line goes to standard error as it ends.
std::string RunSolve(const SolveRunOptions& options, bool verbose);

}  // namespace sheet
