// The shape of the Newton system, built once from the mesh and the nodes'
// constraints: the numbering of the unknowns, the pattern of the matrix and
// the assembly plan. After the factorisation's analysis it may be renumbered
// once into the order the factorisation eliminates the unknowns, so that the
// factorisation takes the assembled values where they lie: the pattern
// becomes the lower triangle in that order, and the numbering and the plan
// follow, so that assembly fills the same values in their new places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "solve/assembly_plan.h"
#include "solve/linalg/symmetric_pattern.h"
#include "solve/node_constraints.h"
#include "solve/solver_model.h"
#include "solve/unknown_numbering.h"

namespace sheet {

struct SystemLayout {
  UnknownNumbering numbering;
  SymmetricPattern pattern;  // upper triangle; lower once renumbered
  AssemblyPlan plan;

  std::int64_t unknown_count() const { return numbering.count(); }
  std::size_t value_count() const { return plan.value_count(); }

  // The new unknown k is the earlier order[k].
  void Renumber(std::span<const std::int64_t> order);
};

// `parts`: how many parts to assemble in; 0: by the model's size.
// `coupled`: nodes that are all each other's neighbours (an air gap's).
SystemLayout LayOutSystem(const SolverModel& model, const NodeConstraints& constraints,
                          int parts = 0, std::span<const std::int32_t> coupled = {});

}  // namespace sheet
