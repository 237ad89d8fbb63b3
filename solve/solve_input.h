// The solver's model from the solver files: the records read back
// (formats/solver_input_reader.h) turned into the solve's own model, with
// the checks that tie the files together (a region group for every element,
// a dimension the solve is asked for).
#pragma once

#include <string>

#include "formats/model_boundary.h"
#include "formats/solver_input_reader.h"
#include "solve/solver_model.h"

namespace sheet {

// `axisymmetric`: --axisymmetric was given. FatalExit when the files do not
// make one model.
SolverModel BuildSolverModel(const SolverInput& input, bool axisymmetric);

// With a boundary sheet (Bnd.csv) in the working directory, reads it and the
// mesh's named curves (Model.bnd) into the model; without one, leaves the
// model's outer boundary held at zero. FatalExit on a fault in either file,
// or when Bnd.csv has no Model.bnd beside it.
void ReadBoundaryInputs(SolverModel& model);

// With a machine sheet (Machine.csv) in the working directory, reads it into
// the model; its windings' sides take their ampere-turns from the windings'
// currents in place of Ana.csv's. FatalExit on a fault in the sheet.
void ReadMachineInputs(SolverModel& model);

// Model.bnd as read (formats/model_boundary.h) into the model's named
// curves and periodic node pairs: nodes from 0, lengths in metres.
NamedBoundary ToNamedBoundary(const ModelBoundary& read, std::string file);

}  // namespace sheet
