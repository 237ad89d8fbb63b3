#include "solve/linalg/conjugate_gradients.h"

#include <algorithm>
#include <cmath>

#include "solve/linalg/symmetric_matrix.h"

namespace sheet {
namespace {

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
  return sum;
}

}  // namespace

int SolveByConjugateGradients(const SymmetricPattern& pattern, const double* values,
                              const Preconditioner& precondition, std::vector<double> b,
                              std::span<double> x, double tolerance, int most_iterations) {
  const std::size_t size = b.size();
  std::vector<double>& remainder = b;  // from x = 0, the remainder is b
  std::vector<double> preconditioned(size), product(size);
  std::fill(x.begin(), x.end(), 0.0);
  const double start = std::sqrt(Dot(remainder, remainder));
  const double goal = tolerance * start;
  precondition(remainder.data(), preconditioned.data());
  std::vector<double> direction = preconditioned;
  double along = Dot(remainder, preconditioned);
  for (int iteration = 1; iteration <= most_iterations; ++iteration) {
    MultiplySymmetric(pattern, values, direction, product);
    const double curvature = Dot(direction, product);
    if (!(curvature > 0) || !(along > 0)) return 0;
    const double length = along / curvature;
    for (std::size_t k = 0; k < size; ++k) {
      x[k] += length * direction[k];
      remainder[k] -= length * product[k];
    }
    const double remaining = std::sqrt(Dot(remainder, remainder));
    if (remaining <= goal) return iteration;
    if (std::log(goal / start) / std::log(remaining / start) * iteration > most_iterations) {
      return 0;
    }
    precondition(remainder.data(), preconditioned.data());
    const double next_along = Dot(remainder, preconditioned);
    const double keep = next_along / along;
    along = next_along;
    for (std::size_t k = 0; k < size; ++k) {
      direction[k] = preconditioned[k] + keep * direction[k];
    }
  }
  return 0;
}

}  // namespace sheet
