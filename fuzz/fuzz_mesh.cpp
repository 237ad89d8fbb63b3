// fuzz_mesh: Model.msh as sheetprep's first pass reads it, the input bytes
// being the whole mesh, read from memory: the control data stage
// (WriteControlData: the header, the counts line and its rest) and the node
// and element stage (WriteNodeAndElementFiles: the nodes, the two lines
// before the element block, the elements), the very functions sheetprep runs,
// writing t-cntl-data.txt, t-node-data.txt and t-felm-data.txt to memory, so
// that every value read also goes through the output templates.
//
// A failure is a RunFailure, which FailureOf catches; it must name Model.msh
// and a position within it. A mesh that reads must have given exactly as many
// node and element records as its counts line declares, and Model.msh must be
// closed. The counts themselves are never trusted: each loop ends with the
// file at the latest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/fatal_exit.h"
#include "common/line_buffer.h"
#include "common/output_file.h"
#include "common/output_target.h"
#include "common/text_reader.h"
#include "formats/file_names.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "prep/control_data.h"
#include "prep/node_element_files.h"
#include "prep/run_state.h"

namespace sheet::fuzz {
namespace {

std::int64_t LineCount(const std::string& text) {
  return static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace
}  // namespace sheet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  const AnalysisSheet sheet;  // no region rows: the control values come from the counts alone
  OpenMesh mesh;
  mesh.reader = std::make_unique<TextReader>(fuzz::AsText(data, size), kMeshFileName);
  std::string control_text;
  std::string node_text;
  std::string element_text;
  LineBuffer line;
  const auto failure = fuzz::FailureOf([&] {
    OutputFile control(&control_text, kControlDataName);
    mesh.counts = WriteControlData(*mesh.reader, control, sheet, 0, line);
    control.Close();
    WriteNodeAndElementFiles(mesh, OutputTarget::Memory(kNodeDataName, &node_text),
                             OutputTarget::Memory(kElementDataName, &element_text), line);
  });
  if (failure) {
    fuzz::Expect(failure->file == kMeshFileName, "the failure names another file");
    fuzz::Expect(failure->line >= 1 && failure->column >= 1, "the failure has no position");
    return 0;
  }
  fuzz::Expect(mesh.reader == nullptr, "Model.msh is left open");
  fuzz::Expect(fuzz::LineCount(control_text) == 12, "t-cntl-data.txt is not twelve records");
  const std::int64_t nodes = std::max<std::int64_t>(mesh.counts.node_count, 0);
  const std::int64_t elements = std::max<std::int64_t>(mesh.counts.element_count, 0);
  fuzz::Expect(fuzz::LineCount(node_text) == nodes + 1,
               "the node records differ from the node count and the closing record");
  fuzz::Expect(fuzz::LineCount(element_text) == 2 * elements + 1,
               "the element records differ from the element count and the closing record");
  return 0;
}
