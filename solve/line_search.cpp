#include "solve/line_search.h"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

// Armijo's fraction of the slope that a step must at least realise.
constexpr double kSufficientDecrease = 1e-4;
// A shortened step is near the functional's least value along the
// correction once the slope there is down to this fraction of the start's.
constexpr double kNearLeast = 0.25;
constexpr int kMostTrials = 30;

}  // namespace

double SearchLine(const LinePoint& start, const std::function<LinePoint(double, int)>& at) {
  // Once a step overshoots, [low, high] holds where the slope crosses zero.
  double low = 0, low_slope = start.slope;
  double high = 1, high_slope = 0;
  int same_end = 0;  // how many times in a row the same end moved (> 0 low, < 0 high)
  double step = 1;
  for (int trial = 1;; ++trial) {
    const LinePoint point = at(step, trial);
    const bool lower =
        point.functional <= start.functional + kSufficientDecrease * step * start.slope ||
        point.size <= (1 - kSufficientDecrease * step) * start.size;
    // A step is taken when it lowers the functional or the residual near the
    // functional's least value along the correction, or when the whole step
    // falls short of that least value.
    const bool near_least = std::fabs(point.slope) <= kNearLeast * std::fabs(start.slope);
    if ((lower && near_least) || (step == 1 && point.slope <= 0) || trial == kMostTrials) {
      return step;
    }
    if (point.slope < 0) {
      low = step;
      low_slope = point.slope;
      same_end = same_end > 0 ? same_end + 1 : 1;
    } else {
      high = step;
      high_slope = point.slope;
      same_end = same_end < 0 ? same_end - 1 : -1;
    }
    // Illinois: the end that stays put a second time counts half, so that
    // false position does not creep up on the crossing from one side.
    double weighed_low = low_slope, weighed_high = high_slope;
    if (same_end >= 2) weighed_high /= 2;
    if (same_end <= -2) weighed_low /= 2;
    step = low + (high - low) * (-weighed_low) / (weighed_high - weighed_low);
    step = std::clamp(step, low + 1e-3 * (high - low), high - 1e-3 * (high - low));
  }
}

}  // namespace sheet
