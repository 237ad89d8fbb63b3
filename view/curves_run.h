// sheetview --curves: a sweep's results table (Model_sweep.csv, or the file
// named) drawn as curves (view/curve_picture.h), the columns chosen by
// view/curve_columns.h. Reads nothing else and writes the picture alone,
// under a temporary name that takes the place of an earlier one when it is
// complete. A failure ends the run through FatalExit.
#pragma once

#include <string>

#include "view/view_options.h"

namespace sheet {

// Returns the one-line summary that -v prints.
std::string RunCurves(const ViewOptions& options);

}  // namespace sheet
