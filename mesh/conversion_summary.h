// What `sheetmesh -v` says after a conversion: the counts written, a table of
// the regions (number, triangles, quadrilaterals, area, the physical group's
// name), what was dropped and turned round, and where the region numbers
// need care; then a warning line of its own for each hole of the mesh and
// each part apart from the rest.
#pragma once

#include <string>

#include "mesh/mesh_conversion.h"

namespace sheet {

// Several lines, the last without a line end; the first line names the files.
// A `sheet_line` that is not empty (what --sheet wrote) follows the table.
std::string DescribeConversion(const ConversionReport& report, const std::string& mesh_name,
                               const std::string& output_name, const std::string& sheet_line = {});

}  // namespace sheet
