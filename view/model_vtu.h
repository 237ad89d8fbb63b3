// Model.vtu of a run of sheetview (view/vtu_file.h): the mesh in one pass
// over Model.msh and the result files in one more; at a point of a sweep the
// point's Model_sweep/NNNN/Model.vtu, of its turned mesh without the band
// and its results.
#pragma once

#include <memory>
#include <string>

#include "view/region_kinds.h"
#include "view/sweep_point.h"
#include "view/vtu_file.h"

namespace sheet {

// Writes the file, complete, ready to take the place of an earlier one
// (Commit); `summary` gets what it holds, for -v. `point`: the point of a
// sweep, or none.
std::unique_ptr<VtuFile> WriteModelVtu(const RegionTable& regions, bool results,
                                       const SweepPointView* point, std::string& summary);

}  // namespace sheet
