// fuzz_sheetview: the whole of sheetview (RunView) on inputs made of the fuzz
// bytes: Ana.csv, Model.msh, at-nresl-struct.tmp, at-eresl-struct.tmp,
// t-felm-cntr.tmp and t-felm-vole.tmp, split as fuzz/input_parts.h says (a
// file the input does not reach is absent). Model.vtu only: the picture would
// fuzz cairo, whose font configuration lives as long as the process.
//
// The run works in a private directory (fuzz/scratch_dir.h). A failure is a
// RunFailure, which the target catches; it must leave nothing but the inputs.
// A run that succeeds must leave a complete Model.vtu and the picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/fatal_exit.h"
#include "common/file_names.h"
#include "common/result_records.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "fuzz/scratch_dir.h"
#include "view/view_options.h"
#include "view/view_run.h"
#include "view/vtu_layout.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  sheet::fuzz::AddArtifactPrefix(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const auto parts = SplitInput(AsText(data, size), 6);
  ScratchRun run({{"Ana.csv", parts[0]},
                  {"Model.msh", parts[1]},
                  {kNodeResultFileName, parts[2]},
                  {kElementResultFileName, parts[3]},
                  {kElementCentreFileName, parts[4]},
                  {kElementVolumeFileName, parts[5]}});
  ViewOptions options;
  options.picture = false;
  bool succeeded = true;
  try {
    RunView(options);
  } catch (const RunFailure&) {
    succeeded = false;
  }
  if (!succeeded) {
    Expect(run.FileCount() == PresentCount(parts), "a failed run left a file");
    return 0;
  }
  Expect(run.FileCount() == PresentCount(parts) + 1, "the run left a file of another name");
  Expect(run.Read("Model.vtu").value_or("").ends_with(kVtuTail), "Model.vtu is incomplete");
  return 0;
}
