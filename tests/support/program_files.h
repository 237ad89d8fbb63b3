// The programs' file names (formats/file_names.h) as the program tests use
// them: lists of strings, and parts of the order in which sheetprep writes
// its files.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "formats/file_names.h"

namespace sheet::testing {

template <typename Names>
std::vector<std::string> NameList(const Names& names) {
  return {std::begin(names), std::end(names)};
}

inline const std::vector<std::string> kModelInputs = NameList(kModelFileNames);
// In the order sheetprep writes them.
inline const std::vector<std::string> kPrepOutputs = NameList(kSolverInputNames);
inline const std::vector<std::string> kResultFiles = NameList(kResultFileNames);
inline const std::string kPostFile = kPostFileName;

// sheetprep's outputs before `name`, and from `name` on, in writing order.
inline std::vector<std::string> PrepOutputsBefore(const std::string& name) {
  return {kPrepOutputs.begin(), std::find(kPrepOutputs.begin(), kPrepOutputs.end(), name)};
}
inline std::vector<std::string> PrepOutputsFrom(const std::string& name) {
  return {std::find(kPrepOutputs.begin(), kPrepOutputs.end(), name), kPrepOutputs.end()};
}

}  // namespace sheet::testing
