// The sheets behind the solver files. sheetprep writes a region group per
// region row of Ana.csv, in order, and a material block per material from
// its first row in Prop.csv, so when the sheets lie beside the solver files,
// unchanged since (solve/solver_file_age.h), a message about a region or a
// material can name the line to edit. A value is placed only where the sheet
// still gives what the solver file holds (to the six digits written), so a
// solver file changed by hand is named alone.
#pragma once

#include <string>

#include "solve/solver_model.h"

namespace sheet {

// Fills the sheet places and kind texts of the model's regions and
// materials from Ana.csv and Prop.csv of the working directory. Leaves them
// unknown when a sheet is missing or does not read, or its rows do not
// match the solver files'.
void PlaceInSheets(SolverModel& model);

// " (Prop.csv:8:1)", or nothing when the place is not known.
std::string InSheet(const char* sheet, SheetPlace place);

}  // namespace sheet
