// Solves a sequence of symmetric positive definite systems of one pattern,
// A x = -r, such as the steps of Newton's method: by a new factorisation of
// A, or, where A changed little since the last one, by conjugate gradients
// on A preconditioned by that factorisation, which cost a fraction of a new
// one when a few iterations get there (each a product and a pair of
// triangular solves).
#pragma once

#include <span>

#include "solve/linalg/sparse_cholesky.h"
#include "solve/linalg/symmetric_pattern.h"

namespace sheet {

class ReusedFactorisation {
 public:
  // Iterations that would not get there within this many, at the rate so
  // far, give up for a new factorisation.
  static constexpr int kMostIterations = 12;

  // `cholesky` has analysed `pattern`; both outlive this.
  ReusedFactorisation(SparseCholesky& cholesky, const SymmetricPattern& pattern)
      : cholesky_(cholesky), pattern_(pattern) {}

  struct Outcome {
    bool positive_definite = true;  // false: A could not be factorised
    int iterations = 0;             // 0: solved by a new factorisation
  };

  // `values`: A's, in the pattern's order. With `may_iterate` (and a
  // factorisation made before), conjugate gradients first, to `tolerance`
  // times |r|; a new factorisation where they give up, or without.
  Outcome Solve(const double* values, std::span<const double> r, std::span<double> x,
                bool may_iterate, double tolerance);

  int factorisations() const { return factorisations_; }

 private:
  SparseCholesky& cholesky_;
  const SymmetricPattern& pattern_;
  int factorisations_ = 0;
};

}  // namespace sheet
