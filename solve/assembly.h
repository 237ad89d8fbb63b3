// The Newton system at given unknowns, summed over the elements into the
// layout's places: the residual (internal force less load) per unknown, the
// tangent matrix's values, and the energy functional whose minimum the
// solution is (stored energy less the load's work), which the line search
// watches.
#pragma once

#include <span>
#include <vector>

#include "solve/magnetostatic_problem.h"
#include "solve/system_layout.h"

namespace sheet {

struct Evaluation {
  double functional = 0;     // stored energy - load . a
  double stored_energy = 0;  // J (per metre planar)
  double largest_b = 0;      // T, at the quadrature points
};

// The load of the coils' currents per unknown (a magnet's load comes from
// its law, within the internal force).
std::vector<double> AssembleLoad(const MagnetostaticProblem& problem, const SystemLayout& layout);

// `unknowns`: the potential of each unknown (a held node's is 0);
// `residual` per unknown; the tangent's values (layout.value_count() of
// them: the pattern's, in its order, then the spares, used up here) only
// when `tangent` is not empty. Large models are assembled on the processor's
// threads (solve/assembly_plan.h).
Evaluation Assemble(const MagnetostaticProblem& problem, const SystemLayout& layout,
                    std::span<const double> unknowns, std::span<const double> load,
                    std::span<double> residual, std::span<double> tangent);

}  // namespace sheet
