// The starting Bnd.csv that `sheetmesh --sheet` writes beside Ana.csv when
// the mesh has physical curves: the header line "Curve,Condition,Values",
// then a row per physical curve in tag order, named as Model.bnd names it:
// "name,zero", or "name,periodic,partner" for a curve whose curve entities
// are all periodic with curve entities of one other physical curve, the
// partner (either side of the $Periodic pairs). CR LF line ends.
#pragma once

#include <cstdint>

#include "common/output_file.h"
#include "mesh/mesh_conversion.h"

namespace sheet {

struct BoundarySheetCounts {
  std::int64_t rows = 0;
  std::int64_t periodic = 0;
};

// For the curves of `report` (after Write()).
BoundarySheetCounts WriteStartingBoundarySheet(OutputFile& out, const ConversionReport& report);

}  // namespace sheet
