// The factorisation of the Newton system set up once: the backend asked for,
// the fill-reducing order (a nested dissection of the unknowns by where
// their nodes lie, linalg/nested_dissection.h, or the factorisation's own),
// and its analysis. Where the backend can then take the values in its
// elimination order, the layout is renumbered into it before anything is
// assembled.
#pragma once

#include <memory>

#include "solve/linalg/sparse_cholesky.h"
#include "solve/solver_model.h"
#include "solve/system_layout.h"

namespace sheet {

enum class EliminationOrdering {
  coordinates,   // nested dissection by the nodes' coordinates
  factorisation  // CHOLMOD's METIS where CHOLMOD has it, else AMD; Eigen's AMD
};

// The layout has unknowns.
std::unique_ptr<SparseCholesky> AnalyseSystem(const SolverModel& model, SystemLayout& layout,
                                              CholeskyBackend backend,
                                              EliminationOrdering ordering);

}  // namespace sheet
