// Products with a sparse symmetric matrix held as one triangle
// (linalg/symmetric_pattern.h) and its values.
#pragma once

#include <span>

#include "solve/linalg/symmetric_pattern.h"

namespace sheet {

// y = A x, each entry off the diagonal counted for both of its places.
void MultiplySymmetric(const SymmetricPattern& pattern, const double* values,
                       std::span<const double> x, std::span<double> y);

}  // namespace sheet
