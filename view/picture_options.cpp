#include "view/picture_options.h"

#include <algorithm>
#include <cmath>

#include "common/option_values.h"

namespace sheet {
namespace {

// A number as the whole text: digits, an optional sign, point and exponent;
// finite. A '+' is taken too, which from_chars refuses.
bool ParseNumber(std::string_view text, double& value) {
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
  bool read = parts.size() == 4;
  for (std::size_t k = 0; read && k < 4; ++k) read = ParseNumber(parts[k], v[k]);
  if (!read) {
    return "--window " + std::string(window) +
           ": expected X0,Y0,X1,Y1 in the mesh's unit (mm), such as -10,-5,30,20";
  }
  if (!(v[0] < v[2]) || !(v[1] < v[3])) {
    return "--window " + std::string(window) +
           ": the window is empty; it needs X0 < X1 and Y0 < Y1";
  }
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
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  options.fit_regions = std::move(numbers);
  return std::nullopt;
}

ArgumentError CheckPictureOptions(const PictureOptions& options) {
  if (options.window && !options.fit_regions.empty()) {
    return "--window and --fit exclude each other";
  }
  return std::nullopt;
}

}  // namespace sheet
