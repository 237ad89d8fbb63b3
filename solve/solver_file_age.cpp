#include "solve/solver_file_age.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "common/fatal_exit.h"
#include "formats/file_names.h"
#include "formats/solver_input_reader.h"

namespace sheet {
namespace {

std::optional<std::filesystem::file_time_type> WriteTime(const char* name) {
  std::error_code error;
  const std::filesystem::path path(name);
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

}  // namespace

SolverFileAge CompareSolverFileAge() {
  SolverFileAge age;
  std::optional<std::filesystem::file_time_type> newest, oldest;
  for (const char* name : kModelFileNames) {
    const auto time = WriteTime(name);
    if (!time) continue;
    age.model_files = true;
    if (!newest || *time > *newest) {
      newest = time;
      age.newer = name;
    }
  }
  for (const char* name : kSolverReadNames) {
    const auto time = WriteTime(name);
    if (!time) continue;
    if (!oldest || *time < *oldest) {
      oldest = time;
      age.older = name;
    }
  }
  age.stale = newest && oldest && *newest > *oldest;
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
