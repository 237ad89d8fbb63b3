/*
 * Creates the sparse Cholesky for the chosen backend and analyses the system's pattern, either
 * with a nested dissection built from where each unknown's root node lies or with the
 * factorisation's own ordering.
 */
#include "solve/elimination_order.h"

#include <array>
#include <cstdint>
#include <vector>

#include "solve/linalg/nested_dissection.h"

namespace sheet {

std::unique_ptr<SparseCholesky> AnalyseSystem(const SolverModel& model, SystemLayout& layout,
                                              CholeskyBackend backend,
                                              EliminationOrdering ordering) {
  std::unique_ptr<SparseCholesky> cholesky = MakeSparseCholesky(backend);
  if (ordering == EliminationOrdering::coordinates) {
    std::vector<std::array<double, 2>> points(static_cast<std::size_t>(layout.unknown_count()));
    // An unknown lies where its root node does.
    for (const std::int32_t node : layout.numbering.roots()) {
      const PlanePoint& at = model.nodes[static_cast<std::size_t>(node)];
      points[static_cast<std::size_t>(layout.numbering.unknown_of(node))] = {at.x, at.y};
    }
    // An empty order leaves the fill-reducing order to the factorisation.
    cholesky->Analyse(layout.pattern, NestedDissection(layout.pattern, points));
  } else {
    cholesky->Analyse(layout.pattern, {});
  }
  const std::vector<std::int64_t> order = cholesky->EliminationOrder();
  // A non-empty order means the backend takes values in its elimination order: the layout is
  // renumbered into it, then the factorisation is told the pattern now follows it.
  if (!order.empty()) {
    layout.Renumber(order);
    cholesky->TakeEliminationOrder(layout.pattern);
  }
  return cholesky;
}

}  // namespace sheet
