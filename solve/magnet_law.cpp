/*
 * Builds a magnet region's linear law from its material's curve and from its direction and
 * remanence, stopping with the region's place when either cannot be used.
 */
#include "solve/magnet_law.h"

#include <cmath>

#include "common/fatal_exit.h"
#include "solve/bh_curve.h"
#include "solve/message_numbers.h"
#include "solve/sheet_places.h"

namespace sheet {
namespace {

// A magnet's curve gives B in units of 1e-4 T.
constexpr double kMagnetCurveTesla = 1e-4;

}  // namespace

MagnetLaw MakeMagnetLaw(const SolverModel& model, const SolverMaterial& material,
                        const SolverRegion& region, const std::string& region_name,
                        const MaterialInSheets& material_places,
                        const RegionInSheets& region_places) {
  CheckRisingPoints(material, model.files.curves, material_places);
  double relative_permeability = 1;
  const std::vector<BhPoint>& points = material.points;
  // With points B rising by 100 (0.01 T) over H rising by 10000 A/m, the slope is 1e-6 H/m, and
  // dividing by mu0 gives about 0.80.
  if (points.size() >= 2) {
    const BhPoint& last = points.back();
    const BhPoint& before = points[points.size() - 2];
    relative_permeability = (last.b - before.b) * kMagnetCurveTesla / (last.h - before.h) / kMu0;
  }
  const double length = std::hypot(region.magnet_d1, region.magnet_d2);
  // !(length > 0) also catches a NaN length, which fails every comparison; the message points at
  // the direction's cell when its place is known, else at the region's row.
  if (!(length > 0) || !std::isfinite(length)) {
    FatalExit({model.files.regions, 0, 0,
               region_name + " is a magnet whose direction (" + Shortest(region.magnet_d1) + ", " +
                   Shortest(region.magnet_d2) + ") " +
                   (std::isfinite(length) ? "has no length" : "is not finite") +
                   InSheet(kAnalysisSheetName, region_places.magnet.line > 0 ? region_places.magnet
                                                                             : region_places.row)});
  }
  if (!std::isfinite(region.remanence)) {
    FatalExit({model.files.regions, 0, 0,
               region_name + " is a magnet whose remanence " + Shortest(region.remanence) +
                   " is not finite" + InSheet(kAnalysisSheetName, region_places.row)});
  }
  MagnetLaw law;
  law.reluctivity = 1 / (kMu0 * relative_permeability);
  // Dividing by length makes d a unit vector, so Br d keeps the remanence's magnitude whatever the
  // direction's scale.
  law.remanence_x = region.remanence * region.magnet_d1 / length;
  law.remanence_y = region.remanence * region.magnet_d2 / length;
  return law;
}

}  // namespace sheet
