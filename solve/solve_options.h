// sheetsolve's command line: its table of options.
#pragma once

#include "common/program_options.h"

namespace sheet {

struct SolveRunOptions {
  bool axisymmetric = false;
  double tolerance = 1e-8;
  int max_iterations = 50;
};

// The program's description, whose options fill `options`.
ProgramDescription SolveProgram(SolveRunOptions& options);

}  // namespace sheet
