// Stage 7: t-prop-data.txt, five records per region row and a closing
// record, written from memory.
#pragma once

#include "common/output_file.h"
#include "prep/run_state.h"

namespace sheet {

// Opens t-prop-data.txt, writes it as below and closes it.
void WritePropertyTable(const AnalysisSheet& sheet, const MaterialState& materials);

// The records, from the region rows and what the B-H stage left.
void WritePropertyTable(OutputFile& out, const AnalysisSheet& sheet,
                        const MaterialState& materials);

}  // namespace sheet
