/*
 * Levels lie strictly inside the range: low 0, high 10, count 4 gives 2, 4, 6, 8.
 */
#include "view/contours.h"

namespace sheet {

std::vector<double> ContourLevels(double low, double high, int count) {
  std::vector<double> levels;
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return levels;
  const double step = (high - low) / (count + 1);
  for (int k = 1; k <= count; ++k) levels.push_back(low + k * step);
  return levels;
}

}  // namespace sheet
