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

#include <string>

#include "common/output_file.h"
#include "solve/solve_summary.h"

namespace sheet {

// With a boundary sheet, a blank line and a table of the conditions follow:
// "curve,condition,values,nodes" (prescribed values "A0;A1;A2", a tie's
// other curve, an open boundary's shell region; the nodes on the curve),
// and for a sector of a machine the line SectorLine gives.
void WriteSummaryTable(OutputFile& out, const SolveSummary& summary, bool axisymmetric);

// "whole,4 sectors of 90 deg,energy coenergy torque and a winding's flux
// linkage are 4 times the model's; the net force is 0,".
std::string SectorLine(const SolveSummary& summary);

}  // namespace sheet
