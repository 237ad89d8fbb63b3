// The bundled example model (examples/model) as the program tests use it: its
// input files, the solver's results for it (made by make_results from
// results.txt), and the outputs checked in under examples/model/expected.
// For program tests only: EXAMPLES_DIR and TOOLS_DIR come from their build.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {

inline const std::string kModel = std::string(EXAMPLES_DIR) + "/model";

inline std::string ModelInput(const std::string& name) { return ReadFile(kModel + "/" + name); }
inline std::string ExpectedOutput(const std::string& name) {
  return ReadFile(kModel + "/expected/" + name);
}

inline void WriteModelInputs(const TempDir& dir) {
  for (const auto& name : kModelInputs) dir.Write(name, ModelInput(name));
}

// Writes the solver's result files for the example into dir.
inline void WriteModelResults(const TempDir& dir) {
  const RunResult solver =
      RunIn(dir.path(), std::string(TOOLS_DIR) + "/make_results", {kModel + "/results.txt"});
  if (solver.exit_status != 0) ADD_FAILURE() << "make_results: " << solver.standard_error;
}

}  // namespace sheet::testing
