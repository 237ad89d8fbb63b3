// Whether the solver files are those of the model beside them. sheetprep
// writes them from Ana.csv, Prop.csv and Model.msh, so a solver file older
// than one of those is left from an earlier run: the model was changed since,
// or a later sheetprep failed (a failure leaves the files it did not reach as
// they were). Times are compared at the file system's full resolution
// (common/file_time.h); a model file newer than the oldest solver file read
// makes them stale.
#pragma once

namespace sheet {

struct SolverFileAge {
  bool model_files = false;     // Ana.csv, Prop.csv or Model.msh is there
  bool stale = false;           // one of them is newer than a solver file
  const char* older = nullptr;  // the oldest solver file read, when stale
  const char* newer = nullptr;  // the newest model file, when stale
};

// Looks at the files of the working directory; a file that is not there, or
// whose time cannot be read, does not count.
SolverFileAge CompareSolverFileAge();

// FatalExit when the solver files are stale, naming the two files and how
// to go on.
void RefuseStaleSolverFiles(const SolverFileAge& age);

}  // namespace sheet
