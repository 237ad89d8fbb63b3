// The model's sources as sheetsolve will take them: a coil whose current
// density is above 1e9 A/m2 (a current or a mesh in the wrong unit), and a
// model without any source (no coil with a current, no magnet, no
// prescribed potential in Bnd.csv), whose field is zero; that warning names
// the kinds that look meant as "COIL" or "PMAG" ("COILS", "Coil").
#pragma once

#include <vector>

#include "common/fatal_exit.h"
#include "formats/analysis_sheet.h"
#include "prep/run_state.h"

namespace sheet {

// What the elements of Model.msh make of the region rows.
struct RegionUse {
  std::vector<bool> used;    // per region row: an element is in it
  std::vector<double> area;  // per region row, m2 (Model.msh holds millimetres)
};

// `sheet` read with its places kept, `materials` as the B-H stage left them;
// `use` empty when the mesh was not read (then the current densities are
// not checked and every row counts). Reads Bnd.csv when there is one.
std::vector<FailureReason> CheckSources(const AnalysisSheet& sheet, const MaterialState& materials,
                                        const RegionUse& use);

}  // namespace sheet
