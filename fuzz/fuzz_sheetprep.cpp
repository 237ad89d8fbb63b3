// fuzz_sheetprep: the whole of sheetprep (RunPreparation, every stage in
// order) on inputs made of the fuzz bytes: Ana.csv, Prop.csv and Model.msh,
// split as fuzz/input_parts.h says (a file the input does not reach is
// absent).
//
// The run works in a private directory (fuzz/scratch_dir.h). Whatever the
// outcome, the solver files present must be the first ones of the order in
// which the stages write them (a stage never runs after a failure), and the
// directory must hold nothing else but the inputs; a run that succeeds leaves
// all eleven.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "formats/file_names.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "fuzz/scratch_dir.h"
#include "prep/preparation_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const ScratchRun run(AsText(data, size), kModelFileNames);
  const bool succeeded = !FailureOf([] { return RunPreparation(); });
  std::size_t written = 0;
  while (written < std::size(kSolverInputNames) && run.Exists(kSolverInputNames[written]))
    ++written;
  for (std::size_t later = written; later < std::size(kSolverInputNames); ++later) {
    Expect(!run.Exists(kSolverInputNames[later]), "a solver file was written after a failure");
  }
  Expect(!succeeded || written == std::size(kSolverInputNames),
         "a solver file is missing after a run that succeeded");
  Expect(run.FileCount() == run.InputCount() + written, "the run left a file of another name");
  return 0;
}
