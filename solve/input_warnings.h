// What sheetsolve -v warns of: values that solve but are almost always a
// mistake. A magnet whose remanence is below 0.01 T or whose recoil
// permeability is below 1 (a curve entered in tesla instead of 1e-4 T), a
// linear material of relative permeability below 0.99 (a diamagnet's is
// below 1 by a little only), a coil's current density above 1e9 A/m2, a
// model without any source (its field is zero), and after the solve a
// largest |B| above 10 T. Each names the solver file and, where the sheets
// beside them tell (solve/sheet_places.h), the line of Ana.csv or Prop.csv.
#pragma once

#include <vector>

#include "common/fatal_exit.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"

namespace sheet {

// The warnings about the model's regions and materials, in region order,
// then the one about its sources.
std::vector<FailureReason> FindInputWarnings(const MagnetostaticProblem& problem);

// The warning about the solved field, if its largest |B| calls for one.
std::vector<FailureReason> FindFieldWarnings(const MagnetostaticProblem& problem,
                                             const SolveResult& result);

}  // namespace sheet
