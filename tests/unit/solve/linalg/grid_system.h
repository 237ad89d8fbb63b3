// A symmetric positive definite system on a grid, for the tests of the
// linear algebra: an nx x ny grid's nine-point couplings as the upper
// triangle, where its points lie, random values made positive definite by a
// dominant diagonal, and the size of a solution's residual.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "solve/linalg/symmetric_pattern.h"

namespace sheet::testing {

// An nx x ny grid's nine-point couplings as the upper triangle, and where
// its points lie.
struct GridSystem {
  SymmetricPattern pattern;
  std::vector<std::array<double, 2>> points;
};

inline GridSystem MakeGrid(int nx = 30, int ny = 20) {
  GridSystem grid;
  grid.pattern.size = nx * ny;
  grid.pattern.starts.push_back(0);
  for (int j = 0; j < nx * ny; ++j) {
    const int jx = j % nx, jy = j / nx;
    grid.points.push_back({jx * 1.0, jy * 1.0});
    for (int i = 0; i <= j; ++i) {
      if (std::abs(i % nx - jx) <= 1 && std::abs(i / nx - jy) <= 1) grid.pattern.rows.push_back(i);
    }
    grid.pattern.starts.push_back(static_cast<std::int64_t>(grid.pattern.rows.size()));
  }
  return grid;
}

// Random values on the pattern, made positive definite by a dominant
// diagonal.
inline std::vector<double> RandomValues(const SymmetricPattern& pattern, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1, 1);
  std::vector<double> values(pattern.rows.size());
  for (std::int64_t j = 0; j < pattern.size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      values[k] = pattern.rows[k] == j ? 10 + uniform(random) : uniform(random);
    }
  }
  return values;
}

inline double ResidualSize(const SymmetricPattern& pattern, const std::vector<double>& values,
                           const std::vector<double>& x, const std::vector<double>& b) {
  std::vector<double> product(b.size(), 0.0);
  for (std::int64_t j = 0; j < pattern.size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const std::int64_t i = pattern.rows[k];
      product[i] += values[k] * x[j];
      if (i != j) product[j] += values[k] * x[i];
    }
  }
  double size = 0;
  for (std::size_t k = 0; k < b.size(); ++k) size = std::max(size, std::fabs(product[k] - b[k]));
  return size;
}

}  // namespace sheet::testing
