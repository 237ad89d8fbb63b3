// The reading steps of Model.msh (its layout: formats/model_msh.h), shared by
// sheetprep (both passes), sheetpost (counts only) and sheetview. The mesh is
// streamed: each step reads one line's fields and hands them over; nothing
// is kept.
#pragma once

#include <cstdint>

#include "common/line_buffer.h"
#include "common/text_reader.h"
#include "formats/model_msh.h"

namespace sheet {

// ReadMeshCounts in its two steps (sheetprep writes a control record between
// them): the three header lines, then the counts read. The rest of the counts
// line is not read here.
void ReadMeshHeader(TextReader& mesh, LineBuffer& line);
MeshCounts ReadMeshCountsLine(TextReader& mesh);
MeshCounts ReadMeshCounts(TextReader& mesh, LineBuffer& line);

// The plain line reads around the blocks, for a reader of the whole file:
// after ReadMeshCounts, the rest of the counts line and the line before the
// node block; after the node block, the two lines before the element block.
void ReadMeshNodeBlockStart(TextReader& mesh, LineBuffer& line);
void ReadMeshElementBlockStart(TextReader& mesh, LineBuffer& line);

// One node line: "%d%c", "%lf%c%lf", then three single characters.
// `position` (from 1) only names the node in a diagnostic.
MeshNode ReadMeshNode(TextReader& mesh, std::int64_t position);

// One element line in two halves. The first reads "%d%c", "%d%c%d" and the
// node numbers ("%c%d" three times, four for type 204); a type other than 203
// and 204 ends the run right after it is read, since its node list is not
// defined. The second reads the trailing "%c%d" and the line end "%c".
MeshElement ReadMeshElementHead(TextReader& mesh, std::int64_t position);
void ReadMeshElementTail(TextReader& mesh, std::int64_t position);

}  // namespace sheet
