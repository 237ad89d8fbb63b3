// The one pass of sheetpost: the title from line 1 of Ana.csv and the two
// counts of Model.msh, then Model_post.pst written record by record from the
// solver's four result files. A failure anywhere ends the run through
// FatalExit; the post file then keeps every record written before it.
#pragma once

#include <string>

#include "formats/file_names.h"

namespace sheet {

// Runs in the working directory; returns the one-line summary that -v prints.
std::string RunPostProcessing();

}  // namespace sheet
