// Model_summary.csv: the summary of a solve (solve/solve_summary.h) as a
// table for a spreadsheet. A header row names each column with its unit,
// then one row per region, one per group and the total row; fields are
// separated by commas, numbers written as the shortest text that reads back
// as the same double (1.2345678901234567e-05), a material of 0 (none) left
// empty, and every line ends in CR LF as the project's text files do.
//
// planar:        region,kind,material,area (m2),ampere-turns (A),energy (J/m),
//                coenergy (J/m),mean |B| (T),max |B| (T),flux per turn (Wb/m),
//                force x (N/m),force y (N/m),torque (N m/m)
// axisymmetric:  the same with energy and coenergy in J, flux per turn in Wb,
//                force r (N),force z (N),torque (N m)
#pragma once

#include "common/output_file.h"
#include "solve/solve_summary.h"

namespace sheet {

void WriteSummaryTable(OutputFile& out, const SolveSummary& summary, bool axisymmetric);

}  // namespace sheet
