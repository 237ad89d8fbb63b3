// A fill-reducing order of the unknowns for the sparse Cholesky
// factorisation, from where the nodes lie: nested dissection by coordinates.
//
// The unknowns are split at the median of their longer extent; those of the
// upper half that touch the lower half separate the two and go last, and each
// half is split again in the same way, down to a few dozen unknowns. On a
// mesh of the plane this orders as well as a graph partitioner (METIS) in a
// fraction of its time, and it gives both factorisations, CHOLMOD's and
// Eigen's, the same good order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "solve/sparse_cholesky.h"

namespace sheet {

// order[k] is the unknown that comes k-th. `points` holds each unknown's
// position; `pattern` its neighbours.
std::vector<std::int64_t> NestedDissection(const SymmetricPattern& pattern,
                                           std::span<const std::array<double, 2>> points);

}  // namespace sheet
