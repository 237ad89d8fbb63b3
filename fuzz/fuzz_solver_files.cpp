// fuzz_solver_files: sheetsolve's reading of the solver files
// (ReadSolverInput) on inputs made of the fuzz bytes: t-dimension-data.txt,
// t-cntl-data.txt, t-node-data.txt, t-felm-data.txt, bh-table-data.txt,
// t-prop-data.txt and t-fixc-data.txt, split as fuzz/input_parts.h says (a
// file the input does not reach is absent).
//
// A read either fails with a reason that names one of these files, or gives
// a model whose elements name nodes that exist and whose fixed node is one of
// them (or none); it writes nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/solver_input_reader.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  using namespace sheet::fuzz;
  const ScratchRun run(AsText(data, size), kSolverReadNames);
  SolverInput input;
  const auto failure = FailureOf([&] { input = ReadSolverInput(); });
  Expect(run.FileCount() == run.InputCount(), "the read left a file behind");
  if (failure) {
    bool named = false;
    for (const char* name : kSolverReadNames) named = named || failure->file == name;
    Expect(named, "the failure names no solver file");
    return 0;
  }
  const auto nodes = static_cast<std::int64_t>(input.nodes.size());
  for (const SolverInputElement& element : input.elements) {
    Expect(element.node_count == (element.type == 204 ? 4 : 3), "a node count off its type");
    for (int k = 0; k < element.node_count; ++k) {
      Expect(element.nodes[k] >= 1 && element.nodes[k] <= nodes, "an element names no node");
    }
  }
  Expect(input.fixed_node >= 0 && input.fixed_node <= nodes, "the fixed node is no node");
  return 0;
}
