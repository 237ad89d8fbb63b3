// The four result files of a solve, written in the layouts that sheetpost
// and sheetview read (formats/result_records.h): per node its potential, per
// element (Bx, By, 0), its centroid (x, y, 0) and its volume, record numbers
// counting positions from 1, the node and the element results each closed by
// an end marker. All four take the place of the earlier ones only when all
// four are complete: a solve that fails leaves the earlier results as they
// were.
#pragma once

#include "solve/solver_model.h"

namespace sheet {

void WriteResultFiles(const SolveResult& result);

}  // namespace sheet
