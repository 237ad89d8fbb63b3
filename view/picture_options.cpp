/*
 * Each Choose function parses one option's text into PictureOptions and returns a usage message,
 * or nullopt on success, leaving the options untouched on failure. CheckPictureOptions is for
 * after all options are chosen and tests combinations that no single option can see. NeedsResults
 * reports the first chosen option that cannot work without result files.
 */
#include "view/picture_options.h"

#include <algorithm>
#include <cmath>

#include "common/option_values.h"

namespace sheet {
namespace {

// A number as the whole text: digits, an optional sign, point and exponent;
// finite. A '+' is taken too, which from_chars refuses.
bool ParseNumber(std::string_view text, double& value) {
  // Strips one leading '+'. A following '-', as in "+-3", is refused rather than passed on.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return false;
  }
  return ParseFiniteReal(text, value);
}

}  // namespace

ArgumentError ChooseShow(std::string_view what, PictureOptions& options) {
  if (what == "regions") {
    options.show = PictureShow::regions;
  } else if (what == "flux") {
    options.show = PictureShow::flux;
  } else if (what == "potential") {
    options.show = PictureShow::potential;
  } else {
    return "--show " + std::string(what) + ": expected regions, flux or potential";
  }
  return std::nullopt;
}

ArgumentError ChooseWindow(std::string_view window, PictureOptions& options) {
  const std::vector<std::string_view> parts = CommaParts(window);
  double v[4];
  // Exactly four comma parts are required; the loop stops at the first that fails to read.
  bool read = parts.size() == 4;
  for (std::size_t k = 0; read && k < 4; ++k) read = ParseNumber(parts[k], v[k]);
  if (!read) {
    return "--window " + std::string(window) +
           ": expected X0,Y0,X1,Y1 in the mesh's unit (mm), such as -10,-5,30,20";
  }
  // The negated comparisons also reject NaN-free equal bounds such as 1,0,1,5, since x0 must be
  // strictly below x1.
  if (!(v[0] < v[2]) || !(v[1] < v[3])) {
    return "--window " + std::string(window) +
           ": the window is empty; it needs X0 < X1 and Y0 < Y1";
  }
  // Bounds that are each finite can still overflow when subtracted, e.g. -1e308 and 1e308, which
  // would give an infinite window size.
  if (!std::isfinite(v[2] - v[0]) || !std::isfinite(v[3] - v[1])) {
    return "--window " + std::string(window) + ": the window is too large";
  }
  options.window = ModelWindow{v[0], v[1], v[2], v[3]};
  return std::nullopt;
}

ArgumentError ChooseFit(std::string_view regions, PictureOptions& options) {
  std::vector<std::int32_t> numbers;
  for (const std::string_view part : CommaParts(regions)) {
    std::int32_t number = 0;
    if (!ParseWholeNumber(part, number) || number < 1) {
      return "--fit " + std::string(regions) +
             ": expected region numbers from 1, joined by commas, such as 2,5";
    }
    numbers.push_back(number);
  }
  // Sorting and removing duplicates make "5,2,5" into {2, 5}, the ascending, each-once order that
  // the region look-up by binary search relies on.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  options.fit_regions = std::move(numbers);
  return std::nullopt;
}

ArgumentError ChooseRange(std::string_view range, PictureOptions& options) {
  const std::vector<std::string_view> parts = CommaParts(range);
  double low = 0.0, high = 0.0;
  if (parts.size() != 2 || !ParseNumber(parts[0], low) || !ParseNumber(parts[1], high)) {
    return "--range " + std::string(range) + ": expected MIN,MAX of |B| in T, such as 0,1.5";
  }
  // MIN may be exactly 0; only negative values are refused.
  if (low < 0)
    return "--range " + std::string(range) + ": MIN must be 0 or more (|B| is never negative)";
  if (!(low < high)) return "--range " + std::string(range) + ": MIN must be below MAX";
  options.range = ColourRange{low, high};
  return std::nullopt;
}

ArgumentError ChooseLines(std::string_view count, PictureOptions& options) {
  std::int32_t n = 0;
  // Only the upper bound of 1000 is checked here; the value is stored as an optional, so an
  // explicit count can be told apart from the default.
  if (!ParseWholeNumber(count, n) || n > kLargestLineCount) {
    return "--lines " + std::string(count) + ": expected a whole number of lines from 0 to " +
           std::to_string(kLargestLineCount);
  }
  options.lines = n;
  return std::nullopt;
}

ArgumentError ChooseArrows(std::string_view count, PictureOptions& options) {
  std::int32_t n = 0;
  // Both bounds are inclusive: 2 and 200 are accepted.
  if (!ParseWholeNumber(count, n) || n < kFewestArrows || n > kMostArrows) {
    return "--arrows " + std::string(count) +
           ": expected the number of arrows across the plot, from " +
           std::to_string(kFewestArrows) + " to " + std::to_string(kMostArrows);
  }
  options.arrows = n;
  return std::nullopt;
}

// Checked in this order and returns the first match, so --show outranks --range, which outranks
// --arrows; nullptr when nothing needs results.
const char* PictureOptions::NeedsResults() const {
  if (show == PictureShow::flux) return "--show flux";
  if (show == PictureShow::potential) return "--show potential";
  if (range) return "--range";
  if (arrows > 0) return "--arrows";
  return nullptr;
}

ArgumentError CheckPictureOptions(const PictureOptions& options) {
  if (options.window && !options.fit_regions.empty()) {
    return "--window and --fit exclude each other";
  }
  // --range passes with automatic, since automatic becomes flux when results exist.
  if (options.range && options.show != PictureShow::automatic &&
      options.show != PictureShow::flux) {
    return std::string("--range sets the colour scale of |B|, which --show ") +
           (options.show == PictureShow::regions ? "regions" : "potential") + " does not draw";
  }
  if (options.lines && options.show == PictureShow::regions) {
    return "--lines sets the flux lines, which --show regions does not draw";
  }
  return std::nullopt;
}

}  // namespace sheet
