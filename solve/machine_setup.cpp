/*
 * Turns the machine sheet's rows into the model's region indices and checks each one, stopping at
 * the sheet's place of the first that does not fit. ResolveMachine marks the moving regions,
 * checks the band, records each magnet's turns and gathers each winding as signed turns per
 * region. ApplyWindingCurrents then writes each coil side's ampere-turns into its region's
 * current. The region indices it uses come from ResolveMachine, so both calls must be given the
 * same model.
 */
#include "solve/machine_setup.h"

#include "common/fatal_exit.h"

namespace sheet {
namespace {

// RegionIndex gives a negative index for a number the model lacks; the message then gives the
// model's range as 1 to its region count.
std::size_t RegionAt(const SolverModel& model, const PlacedRegion& region, const char* what) {
  const std::int64_t index = RegionIndex(model, region.number);
  if (index < 0) {
    FatalExit({model.machine->file, region.at.line, region.at.column,
               std::string(what) + " " + std::to_string(region.number) +
                   " is no region of the model: it has regions 1 to " +
                   std::to_string(model.regions.size())});
  }
  return static_cast<std::size_t>(index);
}

// A material index outside the materials, a negative one included, counts as no magnet instead of
// being read.
bool IsMagnet(const SolverModel& model, std::size_t r) {
  const std::int32_t material = model.regions[r].material;
  return material >= 0 && static_cast<std::size_t>(material) < model.materials.size() &&
         model.materials[static_cast<std::size_t>(material)].magnet;
}

}  // namespace

MachineParts ResolveMachine(const SolverModel& model) {
  MachineParts parts;
  if (!model.machine) return parts;
  const MachineSheet& sheet = *model.machine;
  // Both per-region vectors are sized only when a sheet exists, so they stay empty without one.
  parts.moving.assign(model.regions.size(), 0);
  parts.magnet_turns.assign(model.regions.size(), 0);
  for (const PlacedRegion& region : sheet.moving) {
    parts.moving[RegionAt(model, region, "moving region")] = 1;
  }
  if (sheet.has_band) {
    const std::size_t band = RegionAt(model, sheet.band, "band region");
    // This check runs after every moving region is marked, so the band is caught wherever it
    // appears among them.
    if (parts.moving[band]) {
      FatalExit({sheet.file, sheet.band.at.line, sheet.band.at.column,
                 "the band, region " + std::to_string(sheet.band.number) +
                     ", is named as moving: the band lies between the moving part and the rest"});
    }
    if (model.axisymmetric) {
      FatalExit({sheet.file, sheet.band.at.line, sheet.band.at.column,
                 "an axisymmetric model has no air-gap band: nothing turns about its axis"});
    }
    parts.band = band;
  } else if (!sheet.moving.empty()) {
    const PlacedRegion& first = sheet.moving.front();
    FatalExit({sheet.file, first.at.line, first.at.column,
               "moving regions need a band row: the air-gap band they turn in"});
  }
  for (const MagnetPattern& magnet : sheet.magnets) {
    const std::size_t r = RegionAt(model, magnet.region, "magnet region");
    if (!IsMagnet(model, r)) {
      FatalExit({sheet.file, magnet.region.at.line, magnet.region.at.column,
                 "region " + std::to_string(magnet.region.number) +
                     " is no magnet: its material is no PMAG material"});
    }
    if (model.axisymmetric && magnet.turns != 0) {
      FatalExit({sheet.file, magnet.region.at.line, magnet.region.at.column,
                 "an axisymmetric model's magnet cannot turn with the polar angle"});
    }
    parts.magnet_turns[r] = magnet.turns;
  }
  for (const Winding& winding : sheet.windings) {
    MachineWinding& out = parts.windings.emplace_back();
    out.name = winding.name;
    out.current = winding.current;
    for (const CoilSide& side : winding.sides) {
      const std::size_t r = RegionAt(model, side.region, "coil region");
      // parts.band is empty without a band row, so the comparison is false then.
      if (parts.band == r || IsMagnet(model, r)) {
        FatalExit({sheet.file, side.region.at.line, side.region.at.column,
                   "region " + std::to_string(side.region.number) + " is " +
                       (parts.band == r ? "the band" : "a magnet") + ", which carries no coil"});
      }
      // Sign times turns: sign -1 and 20 turns store -20, so a current of 5 A later gives -100
      // ampere-turns.
      out.sides.push_back({r, side.sign * side.turns});
    }
  }
  return parts;
}

void ApplyWindingCurrents(SolverModel& model, const std::vector<MachineWinding>& windings) {
  for (const MachineWinding& winding : windings) {
    for (const WindingSide& side : winding.sides) {
      model.regions[side.region].current = side.turns * winding.current;
    }
  }
}

}  // namespace sheet
