// What sheetview's picture shows and of which part of the model:
//   --show regions|flux|potential  the model coloured by region kind; the
//                        flux density |B| with the flux lines; or the node
//                        potential, interpolated, with its contour lines.
//                        Without --show: flux with results, else regions.
//   --window X0,Y0,X1,Y1 only that box of the model, in the mesh's unit (mm)
//   --fit REGIONS        only the box round the elements of these regions
//                        (numbers joined by commas), with a little margin
// Values that do not read as these are usage errors. What depends on the
// input files (--show flux or potential without result files, a region of
// --fit that has no element in Model.msh) fails the run instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_options.h"

namespace sheet {

enum class PictureShow { automatic, regions, flux, potential };

// A box of the model, in the mesh's unit: x0 < x1 and y0 < y1.
struct ModelWindow {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

struct PictureOptions {
  PictureShow show = PictureShow::automatic;
  std::optional<ModelWindow> window;
  std::vector<std::int32_t> fit_regions;  // ascending, each once; empty: none
};

ArgumentError ChooseShow(std::string_view what, PictureOptions& options);
ArgumentError ChooseWindow(std::string_view window, PictureOptions& options);
ArgumentError ChooseFit(std::string_view regions, PictureOptions& options);
// The check of the two options together: --window and --fit exclude each
// other.
ArgumentError CheckPictureOptions(const PictureOptions& options);

}  // namespace sheet
