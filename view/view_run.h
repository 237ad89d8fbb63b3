// The one run of sheetview: Model.vtu, then the picture, each written under a
// temporary name; both take the place of earlier files only once both are
// complete, so a failure anywhere leaves an earlier Model.vtu and picture as
// they were. A failure ends the run through FatalExit. At a point of a sweep
// (--sweep-point) both are of that point, in its folder. The queries, the
// curves (view/curves_run.h) and the series (view/sweep_series.h) are runs
// of their own.
#pragma once

#include <string>

#include "view/view_options.h"

namespace sheet {

// Runs in the working directory; returns the one-line summary that -v prints.
std::string RunView(const ViewOptions& options);

}  // namespace sheet
