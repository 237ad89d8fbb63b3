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
    for (std::size_t node = 0; node < model.nodes.size(); ++node) {
      const std::int64_t unknown = layout.numbering.unknown_of(static_cast<std::int32_t>(node));
      if (unknown >= 0) points[unknown] = {model.nodes[node].x, model.nodes[node].y};
    }
    cholesky->Analyse(layout.pattern, NestedDissection(layout.pattern, points));
  } else {
    cholesky->Analyse(layout.pattern, {});
  }
  const std::vector<std::int64_t> order = cholesky->EliminationOrder();
  if (!order.empty()) {
    layout.Renumber(order);
    cholesky->TakeEliminationOrder(layout.pattern);
  }
  return cholesky;
}

}  // namespace sheet
