/*
 * Looks through a problem's inputs and its solved field for values that suggest a wrong unit or
 * kind, and returns them as warnings. FindInputWarnings walks the regions that have elements,
 * records whether a current, a remanence or a nonzero prescribed boundary potential gives a
 * source, and flags a huge current density, a weak magnet, a recoil permeability below 1 or a
 * linear permeability below 0.99. FindFieldWarnings flags the largest element |B| when it is above
 * 10 T. Messages point into the sheets through the place helpers.
 */
#include "solve/input_warnings.h"

#include <cmath>
#include <string>
#include <string_view>

#include "common/closest_word.h"
#include "common/quoted_text.h"
#include "formats/analysis_sheet.h"
#include "solve/message_numbers.h"
#include "solve/sheet_places.h"

namespace sheet {
namespace {

constexpr double kLeastRemanence = 0.01;  // T
constexpr double kLeastLinearPermeability = 0.99;
constexpr double kMostCurrentDensity = 1e9;  // A/m2
constexpr double kMostFluxDensity = 10;      // T

std::string Figure(double value) { return Significant(value, 3); }

// The place of the material's last curve point, or a default place when it has none; the magnet
// hints cite it, as the recoil slope comes from the last two points.
SheetPlace LastPoint(const SolverModel& model, std::size_t m) {
  const MaterialInSheets& places = MaterialPlaces(model, m);
  return places.points.empty() ? SheetPlace{} : places.points.back();
}

const char* const kTeslaHint =
    ": is its curve in tesla? A magnet's B is entered in 1e-4 T (12000 for 1.2 T)";

// A prescribed potential other than zero drives a field as a source does.
bool BoundaryDrives(const SolverModel& model) {
  // Without a boundary sheet the boundary is held at zero, which drives nothing.
  if (!model.boundary_sheet) return false;
  for (const BoundaryRow& row : model.boundary_sheet->rows) {
    if (row.condition != BoundaryCondition::prescribed) continue;
    for (const double c : row.coefficients) {
      if (c != 0) return true;
    }
  }
  return false;
}

// "; region 2 has the kind \"COILS\" in Ana.csv, not \"COIL\"", for each
// kind text that looks meant as one of a source.
std::string NearMissKinds(const SolverModel& model) {
  // Empty kinds and exact matches are skipped, and so is a kind whose ClosestWord answer is empty.
  static constexpr std::string_view kSourceKinds[] = {kCoilKind, kMagnetKind};
  std::string text;
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    const std::string& kind = RegionPlaces(model, r).kind;
    if (kind.empty() || kind == kCoilKind || kind == kMagnetKind) continue;
    const std::string meant = ClosestWord(kind, kSourceKinds);
    if (meant.empty()) continue;
    text += "; region " + std::to_string(RegionNumber(model, r)) + " has the kind " + Quoted(kind) +
            " in Ana.csv, not " + Quoted(meant) +
            InSheet(kAnalysisSheetName, RegionPlaces(model, r).row);
  }
  return text;
}

}  // namespace

std::vector<FailureReason> FindInputWarnings(const MagnetostaticProblem& problem) {
  const SolverModel& model = problem.model();
  const RegionLaws& laws = problem.laws();
  std::vector<FailureReason> warnings;
  std::vector<unsigned char> material_warned(model.materials.size(), 0);
  bool source = BoundaryDrives(model);
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    // The negated test also skips an area that is NaN.
    if (!(laws.area[r] > 0)) continue;  // no element is in it
    const SolverRegion& region = model.regions[r];
    const RegionLaw& law = laws.laws[r];
    const std::string name = "region " + std::to_string(RegionNumber(model, r));
    if (law.current_density != 0) {
      source = true;
      // For instance 2000 A over 1e-6 m2 gives 2e9 A/m2 and warns; 1000 A over the same area gives
      // exactly 1e9 and does not, as the test is strict.
      if (std::fabs(law.current_density) > kMostCurrentDensity) {
        warnings.push_back(
            {model.files.regions, 0, 0,
             name + ": its current " + Figure(region.current) + " A over " + Figure(laws.area[r]) +
                 " m2 is " + Figure(law.current_density) +
                 " A/m2, above 1e9 A/m2 (a copper winding carries some 1e6): is the current, "
                 "or the mesh's unit, wrong?" +
                 InSheet(kAnalysisSheetName, RegionPlaces(model, r).current)});
      }
    }
    // A region with no material or with a shell gets no material checks, though its current has
    // already counted as a source.
    if (region.material < 0 || law.shell != nullptr) continue;
    const auto m = static_cast<std::size_t>(region.material);
    const SolverMaterial& material = model.materials[m];
    const std::string of_material = "material " + std::to_string(material.number);
    if (law.kind == LawKind::magnet) {
      const double remanence = std::hypot(law.remanence_x, law.remanence_y);
      if (remanence != 0) source = true;
      // This warning comes once per magnet region, with no per-material check, unlike the two
      // below.
      if (remanence < kLeastRemanence) {
        warnings.push_back({model.files.regions, 0, 0,
                            name + " is a magnet of remanence " + Figure(remanence) +
                                " T, below 0.01 T" + kTeslaHint +
                                InSheet(kMaterialSheetName, LastPoint(model, m))});
      }
      // The recoil permeability is 1 / (mu0 nu): a reluctivity of 1 / (1.05 mu0) gives 1.05 and no
      // warning.
      const double recoil = 1 / (kMu0 * law.reluctivity);
      if (recoil < 1 && !material_warned[m]) {
        material_warned[m] = 1;
        warnings.push_back({model.files.curves, 0, 0,
                            of_material + " is a magnet of recoil permeability " + Figure(recoil) +
                                " (the slope of its last two points, B in 1e-4 T), below 1" +
                                kTeslaHint + InSheet(kMaterialSheetName, LastPoint(model, m))});
      }
      continue;
    }
    // Only linear laws are checked here; material_warned is shared with the recoil check, so a
    // material warned once is not looked at again.
    if (law.kind != LawKind::linear || material_warned[m]) continue;
    const double relative = 1 / (kMu0 * law.reluctivity);
    if (relative < kLeastLinearPermeability) {
      material_warned[m] = 1;
      warnings.push_back({model.files.curves, 0, 0,
                          of_material + " is linear with a relative permeability of " +
                              Figure(relative) +
                              ", below 0.99: only a diamagnet goes below 1, and by a little; is "
                              "B in another unit than the tesla?" +
                              InSheet(kMaterialSheetName, LastPoint(model, m))});
    }
  }
  // A model with no elements gets no warning about a missing source.
  if (!source && !model.elements.empty()) {
    warnings.push_back({model.files.regions, 0, 0,
                        "the model has no source, no region with a current and no magnet: its "
                        "field is zero" +
                            NearMissKinds(model)});
  }
  return warnings;
}

std::vector<FailureReason> FindFieldWarnings(const MagnetostaticProblem& problem,
                                             const SolveResult& result) {
  const SolverModel& model = problem.model();
  double largest = 0;
  std::size_t at = 0;
  // The strict > keeps the first element among equal largest values, and an empty result leaves
  // largest at 0.
  for (std::size_t e = 0; e < result.element_b.size(); ++e) {
    const double b = std::hypot(result.element_b[e][0], result.element_b[e][1]);
    if (b > largest) {
      largest = b;
      at = e;
    }
  }
  // Nothing is reported at or below 10 T.
  if (!(largest > kMostFluxDensity)) return {};
  const std::size_t r = static_cast<std::size_t>(model.elements[at].region);
  // The element is numbered from 1 in the message, its index plus one.
  return {{"", 0, 0,
           "the largest |B| is " + Figure(largest) + " T, in element " + std::to_string(at + 1) +
               " of region " + std::to_string(RegionNumber(model, r)) +
               ", above 10 T: iron saturates near 2 T and a magnet gives some 1.4 T; is a "
               "current, a remanence or a curve in another unit?"}};
}

}  // namespace sheet
