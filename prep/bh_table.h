// Stage 3: bh-table-data.txt, one block per material_list entry, each from a
// fresh scan of Prop.csv; it leaves the material and magnet tables for the
// control data and property table stages.
#pragma once

#include "common/output_file.h"
#include "common/text_source.h"
#include "formats/file_names.h"
#include "prep/run_state.h"

namespace sheet {

// Opens bh-table-data.txt, writes it as below with Prop.csv of the working
// directory, and closes it.
void WriteBhTable(const AnalysisSheet& sheet, MaterialState& state);

// Writes the blocks to `out`, opening `material_sheet` anew from its start
// for each material_list entry (never when the list is empty). Sets the row
// count read at the last opening, one material_properties entry per
// material_list entry (set only where the material's row was found), the
// magnets and the last point value, which carries over from material to
// material. FatalExit on any failure.
void WriteBhTable(const TextSource& material_sheet, OutputFile& out, const AnalysisSheet& sheet,
                  MaterialState& state);

}  // namespace sheet
