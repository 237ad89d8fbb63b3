// A machine's parts as the solver takes them from Machine.csv
// (formats/machine_sheet.h): the regions that turn, the air-gap band, the
// magnets whose direction turns with the polar angle, and the windings, each
// a set of coil sides whose ampere-turns follow from the winding's current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solve/solver_model.h"

namespace sheet {

struct WindingSide {
  std::size_t region = 0;  // index into the model's regions
  double turns = 0;        // signed: negative for a return side
};

struct MachineWinding {
  std::string name;
  double current = 0;  // A
  std::vector<WindingSide> sides;
};

struct MachineParts {
  std::optional<std::size_t> band;    // the band's region index
  std::vector<unsigned char> moving;  // per region; empty without a sheet
  std::vector<int> magnet_turns;      // per region; empty without a sheet
  std::vector<MachineWinding> windings;
};

// The parts of the model's machine sheet (none without one); FatalExit at
// the sheet's place of a region the model does not have, or one that does
// not suit its row.
MachineParts ResolveMachine(const SolverModel& model);

// Each winding's sides take its current's ampere-turns (the region's
// current): sign x turns x current.
void ApplyWindingCurrents(SolverModel& model, const std::vector<MachineWinding>& windings);

}  // namespace sheet
