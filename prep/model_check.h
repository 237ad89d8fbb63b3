// The check of a model: what `sheetprep --check` reports, and the warnings
// that a run with -v prints before its summary. Each is a place in one of
// the model's files and what stands there:
// - in Ana.csv: line 2 that is not "2DIM"; a region kind that is not COIL,
//   PMAG or HYST but looks meant as one ("coil", "CIOL"); a region row whose
//   material has no row in Prop.csv (its B-H block is empty); a "PMAG" row
//   whose material gets no magnet value; a coil entry count that differs
//   from the number of "COIL" rows; a region row that no element uses;
// - in Prop.csv: a point count that leaves lines that look like point lines
//   unread, or that reads a line that looks like a head line as a point;
// - in Model.msh: a region number that has no region row.
// None changes what a run writes: they name what is probably not meant.
#pragma once

#include <vector>

#include "common/fatal_exit.h"
#include "prep/run_state.h"

namespace sheet {

// Reads Ana.csv, Prop.csv and Model.msh of the working directory as a run
// would and writes nothing. Returns the warnings in file order and, when the
// run would fail, that failure last (nothing is checked after it).
std::vector<FailureReason> CheckModel();

// The warnings about a model that a run has read: `sheet` read with its
// places kept, `materials` as the B-H stage left them. Reads Prop.csv and
// Model.msh of the working directory once more; a file that cannot be read
// now is passed over.
std::vector<FailureReason> FindModelWarnings(const AnalysisSheet& sheet,
                                             const MaterialState& materials);

// The kinds with a meaning that `kind` looks meant as, though it is none of
// them: the same letters in another case, or one letter changed, or two
// neighbours swapped. Empty when it is a kind with a meaning or looks like
// none.
std::string_view IntendedKind(std::string_view kind);

}  // namespace sheet
