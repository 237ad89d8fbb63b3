#include "prep/source_check.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "common/closest_word.h"
#include "common/file_open.h"
#include "common/quoted_text.h"
#include "formats/boundary_sheet.h"

namespace sheet {
namespace {

constexpr double kMostCurrentDensity = 1e9;  // A/m2

// Three significant digits in general form, so 1.2345e10 prints as 1.23e+10; 32 characters hold
// any such double.
std::string Figure(double value) {
  char text[32];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3).ptr);
}

// Past the end of a non-empty `used`, a row counts as unused.
bool Used(const RegionUse& use, std::size_t r) {
  return use.used.empty() || (r < use.used.size() && use.used[r]);
}

// Whether Bnd.csv prescribes a potential other than zero somewhere; a sheet
// that does not read is taken as one that may.
bool BoundaryIsASource() {
  // With no Bnd.csv there is no potential from it. A sheet that fails to read throws RunFailure,
  // which is taken as a possible source, so the no-source warning is held back.
  if (!FileExists(kBoundarySheetName)) return false;
  try {
    const BoundarySheet boundary = ReadBoundarySheet(TextSource::File(kBoundarySheetName));
    for (const BoundaryRow& row : boundary.rows) {
      if (row.condition != BoundaryCondition::prescribed) continue;
      for (const double c : row.coefficients) {
        if (c != 0) return true;
      }
    }
    return false;
  } catch (const RunFailure&) {
    return true;
  }
}

}  // namespace

std::vector<FailureReason> CheckSources(const AnalysisSheet& sheet, const MaterialState& materials,
                                        const RegionUse& use) {
  std::vector<FailureReason> found;
  bool source = false;
  std::size_t coil = 0;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const RegionRow& row = sheet.rows[r];
    if (row.kind == kMagnetKind && Used(use, r)) {
      const auto entry = sheet.material_index.find(row.first_material);
      // A magnet row is a source only when its material's own row in material_list is a "PMAG" row
      // and a magnet entry for that material, truncated to an integer, has a value other than 0.
      const bool magnet_material =
          entry != sheet.material_index.end() &&
          sheet.rows[static_cast<std::size_t>(sheet.material_list[entry->second].row)].kind ==
              kMagnetKind;
      for (const MagnetEntry& magnet : materials.magnets) {
        if (magnet_material && static_cast<std::int32_t>(magnet.material) == row.first_material &&
            magnet.magnet_value != 0) {
          source = true;
        }
      }
    }
    if (row.kind != kCoilKind) continue;
    // k counts every "COIL" row, used or not, so it indexes coil_currents and their places in
    // step.
    const std::size_t k = coil++;
    const double current = sheet.coil_currents[k];
    if (current == 0 || !Used(use, r)) continue;
    source = true;
    // A row with no area, or with area 0 or NaN, skips the density check, though its current still
    // counts as a source. For example, 100 ampere-turns over 1e-8 m2 give 1e10 A/m2, which is
    // warned of.
    if (r >= use.area.size() || !(use.area[r] > 0)) continue;
    const double density = current / use.area[r];
    if (!(std::fabs(density) > kMostCurrentDensity)) continue;
    const TextPosition at = sheet.places.coil_currents[k];
    found.push_back({kAnalysisSheetName, at.line, at.column,
                     "coil entry " + std::to_string(k + 1) + " gives region row " +
                         std::to_string(r + 1) + " " + Figure(current) + " ampere-turns over " +
                         Figure(use.area[r]) + " m2 of Model.msh: " + Figure(density) +
                         " A/m2, above 1e9 A/m2 (a copper winding carries some 1e6): is the "
                         "current, or the mesh's unit (millimetres), wrong?"});
  }
  // A model without regions in use has nothing to warn of.
  bool regions = false;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) regions = regions || Used(use, r);
  if (source || !regions || BoundaryIsASource()) return found;
  std::string message = "the model has no source, no " + Quoted(kCoilKind) +
                        " row with a current and no " + Quoted(kMagnetKind) +
                        " row with a magnet: its field is zero";
  static constexpr std::string_view kSourceKinds[] = {kCoilKind, kMagnetKind};
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const std::string& name = sheet.rows[r].name;
    if (name == kCoilKind || name == kMagnetKind) continue;
    // Each row's name, not its kind, is compared with the two source kinds. A name equal to either
    // is skipped; any near match that ClosestWord returns is added to the message.
    const std::string meant = ClosestWord(name, kSourceKinds);
    if (meant.empty()) continue;
    message += "; region row " + std::to_string(r + 1) + " has the kind " + Quoted(name) +
               ", not " + Quoted(meant);
  }
  found.push_back({kAnalysisSheetName, 0, 0, std::move(message)});
  return found;
}

}  // namespace sheet
