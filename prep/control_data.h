// Stage 4: t-cntl-data.txt, the solver's control file, and the start of the
// first pass over Model.msh. Two of the control records need the mesh's node
// and element counts, so this stage opens Model.msh, reads its header and
// counts line, and hands the open mesh on to the node and element stage.
#pragma once

#include <cstdint>

#include "common/line_buffer.h"
#include "common/output_file.h"
#include "common/text_reader.h"
#include "formats/file_names.h"
#include "formats/model_msh_reader.h"
#include "prep/run_state.h"

namespace sheet {

// Opens t-cntl-data.txt, then Model.msh; writes t-cntl-data.txt as below and
// closes it; returns Model.msh still open, after its counts line.
OpenMesh WriteControlData(const AnalysisSheet& sheet, std::int32_t property_row_count,
                          LineBuffer& line);

// Reads the header and the counts line of `mesh` and writes the control
// records to `control`: record 1 between the header and the counts line, the
// other eleven after the counts line. A control value derived from the counts
// that does not fit in 32 bits ends the run with record 1 written.
MeshCounts WriteControlData(TextReader& mesh, OutputFile& control, const AnalysisSheet& sheet,
                            std::int32_t property_row_count, LineBuffer& line);

}  // namespace sheet
