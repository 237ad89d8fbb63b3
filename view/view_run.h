// The one run of sheetview: Model.vtu, then the picture, each written under a
// temporary name; both take the place of earlier files only once both are
// complete, so a failure anywhere leaves an earlier Model.vtu and picture as
// they were. A failure ends the run through FatalExit.
#pragma once

#include <string>

#include "view/view_options.h"

namespace sheet {

// Runs in the working directory; returns the one-line summary that -v prints.
std::string RunView(const ViewOptions& options);

}  // namespace sheet
