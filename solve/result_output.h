// The result files of a solve. The four that sheetpost and sheetview read are
// written in their layouts (formats/result_records.h): per node its
// potential (A_z, or the flux function 2 pi r A_phi), per element
// (Bx, By, 0), its centroid (x, y, 0) and its volume,
// record numbers counting positions from 1, the node and the element results
// each closed by an end marker. The fifth is the summary, Model_summary.csv
// (solve/summary_table.h). All five take the place of the earlier ones only
// when all five are complete: a solve that fails leaves the earlier results
// as they were.
#pragma once

#include <string>

#include "solve/magnetostatic_solve.h"
#include "solve/solve_summary.h"
#include "solve/solver_model.h"

namespace sheet {

// `folder`: where to write them ("" the working directory; else a folder
// that exists, its name ending in '/').
void WriteResultFiles(const SolverModel& model, const SolveResult& result,
                      const SolveSummary& summary, const std::string& folder = "");

}  // namespace sheet
