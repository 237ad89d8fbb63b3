// What sheetview's picture shows and of which part of the model:
//   --show regions|flux|potential  the model coloured by region kind; the
//                        flux density |B| with the flux lines; or the node
//                        potential, interpolated, with its contour lines.
//                        Without --show: flux with results, else regions.
//   --window X0,Y0,X1,Y1 only that box of the model, in the mesh's unit (mm)
//   --fit REGIONS        only the box round the elements of these regions
//                        (numbers joined by commas), with a little margin
//   --range MIN,MAX      the colour scale of |B|, in T, fixed (0 <= MIN < MAX)
//   --lines N            N flux lines (or contour lines), 0 to 1000; 20
//   --arrows N           arrows of B on a grid of N columns across the plot
//                        (2 to 200)
//   --labels             each region's number, and its name, on the drawing
// Without --window and --fit the picture frames the whole model, or, when
// one air region is around everything, the rest (as --fit would).
// Values that do not read as these are usage errors, and so is a --window
// that holds no element (found once Model.msh is read). What else depends on
// the input files (--show flux or potential, --range or --arrows without
// result files, a region of --fit that has no element in Model.msh) fails
// the run instead.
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

struct ColourRange {
  double low = 0.0, high = 1.0;
};

inline constexpr int kDefaultLineCount = 20;
inline constexpr int kLargestLineCount = 1000;
inline constexpr int kFewestArrows = 2;
inline constexpr int kMostArrows = 200;

struct PictureOptions {
  PictureShow show = PictureShow::automatic;
  std::optional<ModelWindow> window;
  std::vector<std::int32_t> fit_regions;  // ascending, each once; empty: none
  std::optional<ColourRange> range;       // of |B| in T; none: the results'
  std::optional<int> lines;               // none: kDefaultLineCount
  int arrows = 0;                         // columns of B's arrows; 0: none
  bool labels = false;

  int LineCount() const { return lines.value_or(kDefaultLineCount); }
  // Whether what was asked needs the solver's results, and for which option.
  const char* NeedsResults() const;
};

ArgumentError ChooseShow(std::string_view what, PictureOptions& options);
ArgumentError ChooseWindow(std::string_view window, PictureOptions& options);
ArgumentError ChooseFit(std::string_view regions, PictureOptions& options);
ArgumentError ChooseRange(std::string_view range, PictureOptions& options);
ArgumentError ChooseLines(std::string_view count, PictureOptions& options);
ArgumentError ChooseArrows(std::string_view count, PictureOptions& options);
// The checks of the options together: --window and --fit exclude each
// other; --range and --lines need a picture of results (--show regions draws
// neither).
ArgumentError CheckPictureOptions(const PictureOptions& options);

}  // namespace sheet
