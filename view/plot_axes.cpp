#include "view/plot_axes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sheet {
namespace {

// The smallest round step of at least `least`.
double RoundStep(double least) {
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= least * (1 - 1e-12)) return factor * power;
  }
  return 10.0 * power;
}

}  // namespace

PlotAxis PlanAxis(const ValueRange& values, int most) {
  most = std::max(most, 2);
  double low = values.empty() ? 0.0 : values.low;
  double high = values.empty() ? 1.0 : values.high;
  if (!(high > low)) {
    const double room = low != 0 ? std::abs(low) / 10 : 1.0;
    low -= room;
    high += room;
  }
  PlotAxis axis;
  axis.step = RoundStep((high - low) / (most - 1));
  // The ticks' count from the bounds; a step that leaves too many is doubled
  // up to the next round one.
  for (;;) {
    const double first = std::floor(low / axis.step);
    const double last = std::ceil(high / axis.step);
    if (last - first + 1 <= most) {
      axis.low = first * axis.step;
      axis.high = last * axis.step;
      axis.ticks.clear();
      for (double k = first; k <= last; ++k) {
        const double tick = k * axis.step;
        // -0 and the remains of rounding at zero would show a sign.
        axis.ticks.push_back(std::abs(tick) < 1e-9 * axis.step ? 0.0 : tick);
      }
      return axis;
    }
    axis.step = RoundStep(axis.step * 1.5);
  }
}

std::string AxisLabel(double value, double step) {
  char text[64];
  std::to_chars_result end;
  if (step >= 1e-4 && step < 1e7 && std::abs(value) < 1e9) {
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    end = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value,
                        std::chars_format::fixed, decimals);
  } else {
    end = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value,
                        std::chars_format::general, 3);
  }
  return std::string(text, end.ptr);
}

}  // namespace sheet
