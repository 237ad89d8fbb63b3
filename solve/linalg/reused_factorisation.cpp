#include "solve/linalg/reused_factorisation.h"

#include <vector>

#include "solve/linalg/conjugate_gradients.h"

namespace sheet {

ReusedFactorisation::Outcome ReusedFactorisation::Solve(const double* values,
                                                        std::span<const double> r,
                                                        std::span<double> x, bool may_iterate,
                                                        double tolerance) {
  Outcome outcome;
  if (may_iterate && factorisations_ > 0) {
    // The iteration's vectors live only while it runs: a factorisation, the
    // largest part of a solve's memory, never meets them.
    std::vector<double> right_side(r.size());
    for (std::size_t k = 0; k < r.size(); ++k) right_side[k] = -r[k];
    outcome.iterations = SolveByConjugateGradients(
        pattern_, values,
        [this](const double* remainder, double* z) { cholesky_.Solve(remainder, z); },
        std::move(right_side), x, tolerance, kMostIterations);
    if (outcome.iterations > 0) return outcome;
  }
  ++factorisations_;
  if (!cholesky_.Factorise(values)) {
    outcome.positive_definite = false;
    return outcome;
  }
  std::vector<double> right_side(r.size());
  for (std::size_t k = 0; k < r.size(); ++k) right_side[k] = -r[k];
  cholesky_.Solve(right_side.data(), x.data());
  return outcome;
}

}  // namespace sheet
