// An axis of the curves' plot (view/curve_picture.h): a range of round
// bounds that holds the values, its ticks at a round step (1, 2 or 5 times a
// power of ten) and their labels. Arithmetic only.
#pragma once

#include <string>
#include <vector>

#include "view/picture_layout.h"

namespace sheet {

struct PlotAxis {
  double low = 0.0, high = 1.0;  // low < high
  double step = 0.5;
  std::vector<double> ticks;  // from low to high, both included
  // Where a value stands along the axis, 0 at low and 1 at high.
  double Fraction(double value) const { return (value - low) / (high - low); }
};

// An axis of at most `most` ticks (at least 2) whose range holds `values`
// and begins and ends at a tick. A range of no width is widened by a tenth
// of its value on each side (by 1 about zero); no values give 0 to 1.
PlotAxis PlanAxis(const ValueRange& values, int most);

// A tick's label: fixed notation with the decimals the step needs ("0.25",
// "-15", "0"), or the exponent form for very large or small steps ("2e+07",
// "5e-06").
std::string AxisLabel(double value, double step);

}  // namespace sheet
