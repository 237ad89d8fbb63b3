// Preconditioned conjugate gradients for A x = b, A symmetric positive
// definite (one triangle and its values, linalg/symmetric_pattern.h), from
// x = 0, until the remainder b - A x is down to `tolerance` times |b|.
//
// It gives up early, rather than run long: when a step finds no positive
// curvature (A or the preconditioner is not positive definite), and when,
// at the rate the remainder has fallen so far, it would not reach the goal
// within `most_iterations`.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "solve/linalg/symmetric_pattern.h"

namespace sheet {

// z = M^-1 r for the preconditioner M.
using Preconditioner = std::function<void(const double* r, double* z)>;

// `b` is taken over as the remainder's storage. Gives the iterations it
// took, 0 when it gave up (x is then not a solution).
int SolveByConjugateGradients(const SymmetricPattern& pattern, const double* values,
                              const Preconditioner& precondition, std::vector<double> b,
                              std::span<double> x, double tolerance, int most_iterations);

}  // namespace sheet
