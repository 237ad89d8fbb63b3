/*
 * Finds where each region and material of the solver model was written in Ana.csv and Prop.csv, so
 * that messages can point at a line. Regions pair with the sheet's region rows by index. Magnet
 * directions and coil currents are kept in their own lists, so they are walked with separate
 * counters in row order. A material is looked up by its number and its block in Prop.csv. A place
 * is recorded only when the sheet's value, passed through the solver files' formatting, equals the
 * value the model holds.
 */
#include "solve/sheet_places.h"

#include <optional>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/text_source.h"
#include "formats/analysis_sheet.h"
#include "formats/material_sheet.h"
#include "formats/solver_files.h"

namespace sheet {
namespace {

SheetPlace Place(TextPosition position) { return {position.line, position.column}; }

// The sheet's value is formatted the way the solver files write it before the comparison. A
// difference below the written digits therefore still matches, while a hand edit does not.
bool SameAsWritten(double sheet_value, double solver_value) {
  return solver_files::AsWritten(sheet_value) == solver_value;
}

void PlaceRegions(const AnalysisSheet& sheet, SolverModel& model) {
  model.sheets.regions.assign(model.regions.size(), RegionInSheets{});
  std::size_t magnet = 0, coil = 0;
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    const RegionRow& row = sheet.rows[r];
    const SolverRegion& region = model.regions[r];
    RegionInSheets& place = model.sheets.regions[r];
    // A region whose material index is in range and whose material number equals the row's first
    // material counts as the same. A region with no material (a negative index) is placed as well.
    const bool same_material =
        region.material >= 0 &&
        static_cast<std::size_t>(region.material) < model.materials.size() &&
        model.materials[static_cast<std::size_t>(region.material)].number == row.first_material;
    if (!same_material && region.material >= 0) continue;
    place.row = Place(sheet.places.rows[r]);
    place.kind = row.name;
    if (row.kind == kMagnetKind) {
      const std::array<double, 3>& direction = sheet.magnet_directions[magnet];
      if (SameAsWritten(direction[0], region.magnet_d1) &&
          SameAsWritten(direction[1], region.magnet_d2)) {
        place.magnet = Place(sheet.places.magnet_values[magnet]);
      }
      ++magnet;
    }
    if (row.kind == kCoilKind) {
      if (SameAsWritten(sheet.coil_currents[coil], region.current)) {
        place.current = Place(sheet.places.coil_currents[coil]);
      }
      ++coil;
    }
  }
}

void PlaceMaterial(const AnalysisSheet& sheet, const TextSource& prop,
                   const SolverMaterial& material, MaterialInSheets& place) {
  const auto entry = sheet.material_index.find(material.number);
  if (entry == sheet.material_index.end()) return;
  const std::string_view kind =
      sheet.rows[static_cast<std::size_t>(sheet.material_list[entry->second].row)].kind;
  const std::optional<MaterialRowFound> row =
      FindMaterialRow(prop, material.number, kind == kHysteresisKind);
  // A missing row leaves the material unplaced, and so does a point count that differs. Any single
  // point that differs, checked below, also leaves it unplaced.
  if (!row || row->points.size() != material.points.size()) return;
  for (std::size_t k = 0; k < row->points.size(); ++k) {
    if (!SameAsWritten(row->points[k].first, material.points[k].h) ||
        !SameAsWritten(row->points[k].second, material.points[k].b)) {
      return;
    }
  }
  // The head and the points are filled only after every point has matched, so a material is placed
  // whole or not at all.
  place.head = Place(row->head);
  for (const TextPosition& at : row->places) place.points.push_back(Place(at));
}

}  // namespace

void PlaceInSheets(SolverModel& model) {
  if (!FileExists(kAnalysisSheetName) || !FileExists(kMaterialSheetName)) return;
  try {
    AnalysisSheet sheet;
    ReadAnalysisSheet(sheet, /*keep_places=*/true);
    // A row count that differs from the model's region count means the sheets do not pair with the
    // solver files, so nothing is placed.
    if (sheet.rows.size() != model.regions.size()) return;
    PlaceRegions(sheet, model);
    const TextSource prop = TextSource::File(kMaterialSheetName);
    model.sheets.materials.assign(model.materials.size(), MaterialInSheets{});
    for (std::size_t m = 0; m < model.materials.size(); ++m) {
      PlaceMaterial(sheet, prop, model.materials[m], model.sheets.materials[m]);
    }
  } catch (const RunFailure&) {
    // A sheet that does not read gives no places; what was placed stands.
  }
}

std::string InSheet(const char* sheet, SheetPlace place) {
  // A line of zero or less marks an unknown place and gives an empty string, so callers can append
  // the result without testing first.
  if (place.line <= 0) return {};
  return " (" + std::string(sheet) + ":" + std::to_string(place.line) + ":" +
         std::to_string(place.column) + ")";
}

}  // namespace sheet
