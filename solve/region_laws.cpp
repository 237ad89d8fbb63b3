/*
 * Turns each region that some element uses into the law the solve applies there, ending the
 * program with a message that points at the sheet place of any bad input. Region areas are summed
 * from the element areas and divide the current into a density; the material then sets the law: a
 * magnet's from MakeMagnetLaw, a linear one from a two-point curve, and otherwise a curve built
 * once per material and shared by its regions, which also marks the model nonlinear.
 */
#include "solve/region_laws.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/fatal_exit.h"
#include "solve/magnet_law.h"
#include "solve/message_numbers.h"
#include "solve/sheet_places.h"

namespace sheet {
namespace {

std::string RegionName(const SolverModel& model, std::size_t r) {
  return "region " + std::to_string(RegionNumber(model, r));
}

// A soft material's curve: from (0, 0), then at least one point more.
void CheckSoftCurve(const SolverModel& model, const SolverMaterial& material,
                    const MaterialInSheets& places) {
  const std::string name = "material " + std::to_string(material.number);
  const BhPoint& first = material.points.front();
  // The first point must be exactly (0, 0); the place of that point is added when the sheets
  // record one.
  if (first.h != 0 || first.b != 0) {
    FatalExit({model.files.curves, 0, 0,
               name + ": the B-H curve must start at (0, 0), and its first point is (" +
                   Shortest(first.h) + ", " + Shortest(first.b) + ")" +
                   (places.points.empty() ? std::string()
                                          : InSheet(kMaterialSheetName, places.points.front()))});
  }
  // With exactly two points the region becomes linear below.
  if (material.points.size() < 2) {
    FatalExit({model.files.curves, 0, 0,
               name +
                   ": the B-H curve has the point (0, 0) alone; a linear material takes a "
                   "second point (H, B), and a nonlinear one more points" +
                   InSheet(kMaterialSheetName, places.head)});
  }
}

// The diagonal of the nodes' bounding box, m.
double ModelSize(const SolverModel& model) {
  // Example: nodes spanning 3 m by 4 m give 5 m; with no nodes the size is 0.
  if (model.nodes.empty()) return 0;
  double x0 = model.nodes.front().x, x1 = x0, y0 = model.nodes.front().y, y1 = y0;
  for (const PlanePoint& node : model.nodes) {
    x0 = std::min(x0, node.x);
    x1 = std::max(x1, node.x);
    y0 = std::min(y0, node.y);
    y1 = std::max(y1, node.y);
  }
  return std::hypot(x1 - x0, y1 - y0);
}

// A source whose field would leave the range in which the solve's sums of
// squares and products stay finite fails before any step, rather than
// after steps of not-a-number. The field a coil drives is at most about
// mu0 |J| times the model's size.
constexpr double kLargestSourceField = 1e100;  // T

void CheckSourceInRange(const SolverModel& model, std::size_t r, const std::string& region_name,
                        double area, double model_size) {
  const SolverRegion& region = model.regions[r];
  const RegionInSheets& places = RegionPlaces(model, r);
  const double density = region.current / area;
  const double field = kMu0 * std::fabs(density) * model_size;
  // Written as !(field <= limit) so that a NaN field, as 0/0 or an infinite density times a zero
  // size gives, fails too; for example 1e6 A/m2 over 1 m drives some 1.26 T.
  if (!(field <= kLargestSourceField)) {
    FatalExit({model.files.regions, 0, 0,
               region_name + ": its current " + Shortest(region.current) +
                   " A is out of range: over its " + Significant(area, 3) +
                   " m2 it would drive a field of some " + Scientific(field, 1) +
                   " T, beyond the 1e+100 T that the solve can reckon with" +
                   InSheet(kAnalysisSheetName, places.current)});
  }
  // The remanence is itself a field, so it meets the same limit directly.
  if (!(std::fabs(region.remanence) <= kLargestSourceField)) {
    FatalExit({model.files.regions, 0, 0,
               region_name + ": its remanence " + Shortest(region.remanence) +
                   " T is out of range, beyond the 1e+100 T that the solve can reckon with" +
                   InSheet(kAnalysisSheetName, places.row)});
  }
}

}  // namespace

RegionLaws BuildRegionLaws(const SolverModel& model, const std::vector<double>& areas) {
  RegionLaws result;
  result.laws.resize(model.regions.size());
  std::vector<double>& region_area = result.area;
  region_area.assign(model.regions.size(), 0);
  std::vector<unsigned char> used(model.regions.size(), 0);
  // Regions that no element names stay unused and keep a default law, with none of the checks
  // below.
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    region_area[model.elements[e].region] += areas[e];
    used[model.elements[e].region] = 1;
  }
  // One curve per material, however many regions are made of it.
  std::vector<const BhCurve*> curve_of_material(model.materials.size(), nullptr);
  const double model_size = ModelSize(model);

  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    if (!used[r]) continue;
    const SolverRegion& region = model.regions[r];
    const std::string region_name = RegionName(model, r);
    RegionLaw& law = result.laws[r];
    // A non-finite current gets its own message before the range check, which would reject it too.
    if (!std::isfinite(region.current)) {
      FatalExit({model.files.regions, 0, 0,
                 region_name + ": its current " + Shortest(region.current) + " is not finite" +
                     InSheet(kAnalysisSheetName, RegionPlaces(model, r).current)});
    }
    CheckSourceInRange(model, r, region_name, region_area[r], model_size);
    // Uses the same summed area that the range check divided by.
    law.current_density = region.current / region_area[r];

    // A negative index means no material; the next check bounds the index so that
    // model.materials[m] lies within the list.
    if (region.material < 0) {
      FatalExit({model.files.regions, 0, 0, region_name + " has no material"});
    }
    if (static_cast<std::size_t>(region.material) >= model.materials.size()) {
      FatalExit({model.files.regions, 0, 0,
                 region_name + " is of material index " + std::to_string(region.material) +
                     ", beyond the " + std::to_string(model.materials.size()) + " materials"});
    }
    const auto m = static_cast<std::size_t>(region.material);
    const SolverMaterial& material = model.materials[m];
    const MaterialInSheets& places = MaterialPlaces(model, m);
    // The message points at the material's heading when it has a line, else at the region's row.
    if (material.points.empty()) {
      FatalExit(
          {model.files.curves, 0, 0,
           region_name + " is of material " + std::to_string(material.number) +
               ", which has no B-H points" +
               (places.head.line > 0 ? InSheet(kMaterialSheetName, places.head)
                                     : InSheet(kAnalysisSheetName, RegionPlaces(model, r).row))});
    }
    // Magnets take every law value from MakeMagnetLaw and skip the soft-curve checks.
    if (material.magnet) {
      const MagnetLaw magnet =
          MakeMagnetLaw(model, material, region, region_name, places, RegionPlaces(model, r));
      law.kind = LawKind::magnet;
      law.reluctivity = magnet.reluctivity;
      law.remanence_x = magnet.remanence_x;
      law.remanence_y = magnet.remanence_y;
      continue;
    }
    CheckSoftCurve(model, material, places);
    if (material.points.size() == 2) {
      CheckRisingPoints(material, model.files.curves, places);
      law.kind = LawKind::linear;
      // The reluctivity is the second point's H over B: (0, 0), (800, 1) gives 800 A/m per T.
      law.reluctivity = material.points[1].h / material.points[1].b;
      continue;
    }
    // A reference into curve_of_material, so the first region of a material stores the curve it
    // builds and later ones reuse it.
    const BhCurve*& curve = curve_of_material[region.material];
    if (curve == nullptr) curve = &result.curves.emplace_back(material, model.files.curves, places);
    law.kind = LawKind::curve;
    law.curve = curve;
    // Only a curve law sets nonlinear.
    result.nonlinear = true;
  }
  return result;
}

}  // namespace sheet
