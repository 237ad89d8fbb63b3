// A fill-reducing order of the unknowns for the sparse Cholesky
// factorisation, from where the nodes lie: nested dissection by coordinates.
//
// The unknowns are cut in two by a line across x or y, placed where it
// crosses fewest couplings for the balance of the two parts; the unknowns of
// one part that touch the other (of the part where they are fewer) separate
// the two and go last, and each part is cut again in the same way, down to a
// handful of unknowns. On a uniform mesh this orders as well as a graph
// partitioner (METIS), on a graded one with somewhat more operations, in a
// fraction of its time (README.md, Performance), and it gives both
// factorisations, CHOLMOD's and Eigen's, the same good order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "solve/linalg/symmetric_pattern.h"

namespace sheet {

// order[k] is the unknown that comes k-th. `points` holds each unknown's
// position; `pattern` its neighbours.
std::vector<std::int64_t> NestedDissection(const SymmetricPattern& pattern,
                                           std::span<const std::array<double, 2>> points);

}  // namespace sheet
