// fuzz_sheetpost: the whole of sheetpost (RunPostProcessing) on inputs made
// of the fuzz bytes: Ana.csv, Model.msh, at-nresl-struct.tmp,
// at-eresl-struct.tmp, t-felm-cntr.tmp and t-felm-vole.tmp, split as
// fuzz/input_parts.h says (a file the input does not reach is absent).
//
// The run works in a private directory (fuzz/scratch_dir.h). The directory must
// hold nothing but the inputs and Model_post.pst afterwards; a run that
// succeeds must leave a post file that starts with its title section and ends
// with the end record of the element section.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/file_names.h"
#include "formats/result_records.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "fuzz/scratch_dir.h"
#include "post/post_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const ScratchRun run(AsText(data, size), kPostInputNames);
  const bool succeeded = !FailureOf(RunPostProcessing);
  Expect(run.FileCount() == run.InputCount() + run.Exists(kPostFileName),
         "the run left a file of another name");
  if (!succeeded) return 0;
  const std::string post = run.Read(kPostFileName).value_or("");
  Expect(post.starts_with("TITL\r\n"), "the post file lacks its title section");
  Expect(post.ends_with("   -1\r\n  0,  0,  0,  0,  0,  0,  0,  0,  0\r\n"),
         "the post file lacks its end record");
  return 0;
}
