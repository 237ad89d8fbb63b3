// sheetsolve's command line: its table of options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/program_options.h"

namespace sheet {

struct SolveRunOptions {
  bool axisymmetric = false;
  double tolerance = 1e-8;
  int max_iterations = 50;
  // Each --force-on: the region numbers of a group, as the user knows them.
  std::vector<std::vector<std::int32_t>> force_on;
  // --check: the model and its boundary conditions checked, nothing solved
  // or written.
  bool check = false;
  // --sweep: the sweep table's file; --fields: each point's result files too.
  std::string sweep;
  bool fields = false;
  // --ignore-times: solver files older than the model beside them solved
  // as they are.
  bool ignore_times = false;
};

// A usage error that only the model shows: a region number of --force-on
// that the model does not have; or --fields without --sweep. The program says it as it says the
// others, with exit status 2 and nothing written.
struct ModelUsageError {
  std::string message;
};

// The program's description, whose options fill `options`.
ProgramDescription SolveProgram(SolveRunOptions& options);

}  // namespace sheet
