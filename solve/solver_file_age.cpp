/*
 * Compares write times: the newest model file present against the oldest solver file read. The
 * files count as stale only when both kinds exist and the model file is strictly newer.
 * RefuseStaleSolverFiles turns a stale result into a fatal exit that names both files.
 */
#include "solve/solver_file_age.h"

#include <cstdint>
#include <optional>
#include <string>

#include "common/fatal_exit.h"
#include "common/file_time.h"
#include "formats/file_names.h"
#include "formats/solver_input_reader.h"

namespace sheet {

SolverFileAge CompareSolverFileAge() {
  SolverFileAge age;
  std::optional<std::int64_t> newest, oldest;
  for (const char* name : kModelFileNames) {
    const auto time = FileWriteTime(name);
    if (!time) continue;
    age.model_files = true;
    if (!newest || *time > *newest) {
      newest = time;
      age.newer = name;
    }
  }
  for (const char* name : kSolverReadNames) {
    const auto time = FileWriteTime(name);
    if (!time) continue;
    if (!oldest || *time < *oldest) {
      oldest = time;
      age.older = name;
    }
  }
  // Equal times are not stale, and a missing group on either side never is.
  age.stale = newest && oldest && *newest > *oldest;
  // The names are cleared here, so older and newer are set only when stale is true.
  if (!age.stale) age.older = age.newer = nullptr;
  return age;
}

void RefuseStaleSolverFiles(const SolverFileAge& age) {
  if (!age.stale) return;
  FatalExit({age.older, 0, 0,
             std::string("older than ") + age.newer +
                 " beside it: the solver files are left from an earlier sheetprep run (the "
                 "model was changed since, or sheetprep failed); run sheetprep, or give "
                 "--ignore-times to solve them as they are"});
}

}  // namespace sheet
