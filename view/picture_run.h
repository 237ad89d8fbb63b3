// The picture of a run of sheetview: its own passes over the inputs, step by
// step, and then the drawing (view/picture.h), which is handed what they
// gathered. Held meanwhile: the node table, a magnitude per element with
// results, the plot's pixels and regions.
#pragma once

#include <stdexcept>
#include <string>

#include "common/output_file.h"
#include "view/region_kinds.h"
#include "view/view_options.h"

namespace sheet {

// A usage error that only the input files show (a --window that holds no
// element): exit status 2, its message always printed, as any usage error.
class LateUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fails the run, before anything is read, when the picture is to show
// results and there are none (`results`: the result files are there).
void RequirePictureResults(const ViewOptions& options, bool results);

// Draws the picture into `out`; returns its description for the summary.
std::string WritePicture(const ViewOptions& options, const RegionTable& regions, bool results,
                         OutputFile& out);

}  // namespace sheet
