// The materials and magnets of a model as sheetsolve will take them, checked
// at the lines of Prop.csv and Ana.csv that a user edits:
// - what sheetsolve refuses: a curve whose H does not rise from point to
//   point, or whose B does not rise with H; the curve of a material that is
//   not a magnet and does not start at (0, 0), or has one point or none; a
//   magnet whose direction has no length or is not finite, and a region that
//   is not "PMAG" made of a magnet's material (it has no direction);
// - what it takes but is almost always a mistake: a magnet's remanence below
//   0.01 T or recoil permeability below 1 (a curve in tesla instead of
//   1e-4 T), a linear material's relative permeability below 0.99.
// The curves are judged as the solver files hold them, to six digits.
#pragma once

#include <vector>

#include "common/fatal_exit.h"
#include "common/text_source.h"
#include "formats/analysis_sheet.h"

namespace sheet {

// `sheet` read with its places kept; `used`: per region row, whether an
// element is in it (empty: every row counts as used, the mesh being unread).
// Each material is looked up in `material_sheet` as a run finds it;
// FatalExit where that read fails.
std::vector<FailureReason> CheckMaterialCurves(const AnalysisSheet& sheet,
                                               const std::vector<bool>& used,
                                               const TextSource& material_sheet);

}  // namespace sheet
