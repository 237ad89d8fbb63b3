/*
 * Multiplies a symmetric matrix, stored as one triangle, by a vector, column by column.
 */
#include "solve/linalg/symmetric_matrix.h"

#include <algorithm>

namespace sheet {

void MultiplySymmetric(const SymmetricPattern& pattern, const double* values,
                       std::span<const double> x, std::span<double> y) {
  std::fill(y.begin(), y.end(), 0.0);
  for (std::int64_t j = 0; j < pattern.size; ++j) {
    double sum = 0;
    const double xj = x[j];
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const std::int64_t i = pattern.rows[k];
      const double v = values[k];
      // A diagonal entry has one place; an entry at (i, j) off it adds to y[i] at once and to y[j]
      // through sum.
      if (i == j) {
        sum += v * xj;
      } else {
        y[i] += v * xj;
        sum += v * x[i];
      }
    }
    y[j] += sum;
  }
}

}  // namespace sheet
