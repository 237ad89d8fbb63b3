// The one writer of Model.msh (its layout: formats/model_msh.h), used by
// sheetmesh, the tools that make test meshes and the benchmark's data, and
// the tests; CR LF line ends.
//
// Coordinates are written in the shortest form that reads back as the same
// double. The header lines and the lines the readers skip stay far below the
// 99 characters of the readers' line reads.
#pragma once

#include <cstdint>
#include <string>

#include "common/output_file.h"
#include "common/record_template.h"
#include "formats/model_msh.h"

namespace sheet {

// The longest header line written, line end aside.
inline constexpr std::size_t kLongestHeaderLine = 80;

// `header` holds the three header lines; each is cut to kLongestHeaderLine
// characters (at a character boundary) and its control characters replaced.
void WriteModelMshHead(OutputFile& out, const std::string (&header)[3], std::uint32_t elements,
                       std::uint32_t nodes);

void WriteModelMshNode(OutputFile& out, std::uint32_t number, double x, double y);
// The same with the coordinates in fixed form with `decimals` decimals (0 to
// 17, rounded to nearest), as many meshers write them.
void WriteModelMshNode(OutputFile& out, std::uint32_t number, double x, double y, int decimals);

// "End of nodes" and "Elements".
void WriteModelMshNodesEnd(OutputFile& out);

inline void WriteModelMshElement(OutputFile& out, std::uint32_t number, std::int32_t region,
                                 const std::uint32_t* nodes, int node_count) {
  if (node_count == 3) {
    WriteRecord<"%d,203,%d,%d,%d,%d,0\n">(out, number, region, nodes[0], nodes[1], nodes[2]);
  } else {
    WriteRecord<"%d,204,%d,%d,%d,%d,%d,0\n">(out, number, region, nodes[0], nodes[1], nodes[2],
                                             nodes[3]);
  }
}

void WriteModelMshEnd(OutputFile& out);

}  // namespace sheet
