// Stage 8: the second pass over Model.msh. Picks the node farthest from the
// model centre, the fixed node, and writes t-fixc-data.txt.
#pragma once

#include <cstdint>

#include "common/output_file.h"
#include "common/text_reader.h"
#include "prep/run_state.h"

namespace sheet {

// Opens Model.msh again, selects the fixed node and closes it; then opens
// t-fixc-data.txt, writes it and closes it.
void WriteFixedPointData(const AnalysisSheet& sheet, ModelCentre centre);

// Reads `mesh` from its start to the last node and returns the position
// (from 1) of the node farthest from the centre; a tie keeps the earlier
// node; 0 when the mesh has no node. A two-dimensional model needs a node:
// without one the run ends here, before t-fixc-data.txt is opened.
std::int64_t SelectFixedNode(TextReader& mesh, const AnalysisSheet& sheet, ModelCentre centre);

// The records of t-fixc-data.txt.
void WriteFixedPointData(OutputFile& out, const AnalysisSheet& sheet, std::int64_t fixed_node);

}  // namespace sheet
