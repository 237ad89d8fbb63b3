// fuzz_sheetview: the whole of sheetview (RunView) on inputs made of the fuzz
// bytes: Ana.csv, Model.msh, at-nresl-struct.tmp, at-eresl-struct.tmp,
// t-felm-cntr.tmp and t-felm-vole.tmp, split as fuzz/input_parts.h says (a
// file the input does not reach is absent). Model.vtu only: the picture would
// fuzz cairo, whose font configuration lives as long as the process.
//
// The run works in a private directory (fuzz/scratch_dir.h). A failure must
// leave nothing but the inputs. A run that succeeds must leave a complete
// Model.vtu.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/file_names.h"
#include "formats/result_records.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "fuzz/scratch_dir.h"
#include "view/view_options.h"
#include "view/view_run.h"
#include "view/vtu_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const ScratchRun run(AsText(data, size), kPostInputNames);
  ViewOptions options;
  options.picture = false;
  if (FailureOf([&] { RunView(options); })) {
    Expect(run.FileCount() == run.InputCount(), "a failed run left a file");
    return 0;
  }
  Expect(run.FileCount() == run.InputCount() + 1, "the run left a file of another name");
  Expect(run.Read("Model.vtu").value_or("").ends_with(kVtuTail), "Model.vtu is incomplete");
  return 0;
}
