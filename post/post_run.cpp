#include "post/post_run.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "common/binary_reader.h"
#include "common/expect.h"
#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/line_buffer.h"
#include "common/output_file.h"
#include "common/record_template.h"
#include "common/text_reader.h"
#include "formats/analysis_sheet.h"
#include "formats/file_names.h"
#include "formats/model_msh_reader.h"
#include "formats/result_records.h"
#include "formats/result_sections.h"

namespace sheet {
namespace {

// The title as "%s" writes it: up to the first zero byte, if the line held
// one.
std::string_view TitleText(const LineBuffer& line) {
  const std::string_view text = line.view();
  return text.substr(0, text.find('\0'));
}

void WriteNodeRecord(OutputFile& post, const NodeResultRecord& node) {
  WriteRecord<"%5d\n % 1.5E\n">(post, node.node_number, node.value);
}

void WriteElementRecord(OutputFile& post, const ElementResultRecord& element,
                        const ElementCentreRecord& centre, const ElementVolumeRecord& volume) {
  WriteRecord<"%5d\n % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E,% 1.5E\n">(
      post, element.element_number, element.vector[0], element.vector[1], element.vector[2],
      ResultMagnitude(element), centre.centre[0], centre.centre[1], centre.centre[2], volume.volume,
      0.0);
}

// The node phase after the title: the node results up to their end marker;
// returns how many were written.
std::int64_t WriteNodeSection(OutputFile& post, std::int32_t node_count) {
  BinaryReader file(OpenInput(kNodeResultFileName), kNodeResultFileName);
  return ReadNodeSection(file, node_count, [&](std::int64_t, const NodeResultRecord& node) {
    WriteNodeRecord(post, node);
  });
}

// The element phase up to the post file's closing: the element results up to
// their end marker, each with the centre and volume record at the same
// position, then the end record; returns how many were written.
std::int64_t WriteElementSection(OutputFile& post, std::int32_t element_count) {
  BinaryReader results(OpenInput(kElementResultFileName), kElementResultFileName);
  BinaryReader centres(OpenInput(kElementCentreFileName), kElementCentreFileName);
  BinaryReader volumes(OpenInput(kElementVolumeFileName), kElementVolumeFileName);
  const std::int64_t written =
      ReadElementSection(results, centres, volumes, element_count,
                         [&](std::int64_t, const ElementResultRecord& element,
                             const ElementCentreRecord& centre, const ElementVolumeRecord& volume) {
                           WriteElementRecord(post, element, centre, volume);
                         });
  WriteRecord<"%5d\n%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d\n">(post, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  results.Close();
  centres.Close();
  volumes.Close();
  return written;
}

std::string Str(std::int64_t value) { return std::to_string(value); }

std::string Counted(std::int64_t count, const char* noun) {
  return Str(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string RunPostProcessing() {
  // Gathering: nothing is written before both inputs have been read.
  LineBuffer title;
  {
    TextReader ana(OpenInput(kAnalysisSheetName), kAnalysisSheetName);
    ReadTitleLine(ana, title);
  }
  MeshCounts counts;
  {
    TextReader mesh(OpenInput(kMeshFileName), kMeshFileName);
    LineBuffer line;
    counts = ReadMeshCounts(mesh, line);
  }

  OutputFile post(OpenOutput(kPostFileName), kPostFileName);
  // The title keeps its own line end; a title cut at 99 characters has none.
  WriteRecord<"TITL\n%sGVAL\n">(post, TitleText(title));
  const std::int64_t nodes = WriteNodeSection(post, counts.node_count);
  WriteRecord<"%5d\n%12d\nEVAL\n">(post, -1, 0);
  const std::int64_t elements = WriteElementSection(post, counts.element_count);
  post.Close();
  return std::string("wrote ") + kPostFileName + " with " + Counted(nodes, "node result") +
         " and " + Counted(elements, "element result");
}

}  // namespace sheet
