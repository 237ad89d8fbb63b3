/*
 * Turns the rows of Ana.csv into the kind codes, material numbers and drawn kinds that the picture
 * and Model.vtu use. ReadRegionTable loads the sheet once; RowOf then maps a region number counted
 * from 1 to its row, and KindOf, MaterialOf and DrawnKindOf all go through it, so a number with no
 * row gives kNoRowKind or kNoRowMaterial. DrawnKindOf also looks in the materials map, which
 * ReadRegionTable leaves empty, so until that map is filled an ordinary region draws as ordinary.
 */
#include "view/region_kinds.h"

#include "common/file_open.h"
#include "formats/file_names.h"

namespace sheet {

const char* KindName(KindCode kind) {
  switch (kind) {
    case kNoRowKind:
      return "no row in Ana.csv";
    case kOrdinaryKind:
      return "ordinary";
    case kCoilKindCode:
      return "COIL";
    case kMagnetKindCode:
      return "PMAG";
    case kHysteresisKindCode:
      return "HYST";
  }
  // Reached only for a value that is none of the five codes, such as one cast from an int.
  return "";
}

const RegionRow* RegionTable::RowOf(std::int32_t region) const {
  // Checking region < 1 first keeps the size_t cast from turning a negative number into a huge
  // one; with 3 rows, region 3 gives rows[2] and region 4 gives nullptr.
  if (region < 1 || static_cast<std::size_t>(region) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(region) - 1];
}

KindCode RegionTable::KindOf(std::int32_t region) const {
  const RegionRow* row = RowOf(region);
  if (row == nullptr) return kNoRowKind;
  if (row->kind == kCoilKind) return kCoilKindCode;
  if (row->kind == kMagnetKind) return kMagnetKindCode;
  if (row->kind == kHysteresisKind) return kHysteresisKindCode;
  return kOrdinaryKind;
}

std::int32_t RegionTable::MaterialOf(std::int32_t region) const {
  const RegionRow* row = RowOf(region);
  return row == nullptr ? kNoRowMaterial : row->first_material;
}

DrawnKind RegionTable::DrawnKindOf(std::int32_t region) const {
  switch (KindOf(region)) {
    case kNoRowKind:
      return DrawnKind::no_row;
    case kCoilKindCode:
      return DrawnKind::coil;
    case kMagnetKindCode:
      return DrawnKind::magnet;
    case kHysteresisKindCode:
      return DrawnKind::hysteresis;
    case kOrdinaryKind:
      break;
  }
  // Only an ordinary region gets here; its first material decides, and a material the map does not
  // list draws as ordinary.
  const auto material = materials.find(MaterialOf(region));
  if (material == materials.end()) return DrawnKind::ordinary;
  switch (material->second) {
    case Magnetism::air:
      return DrawnKind::air;
    case Magnetism::iron:
      return DrawnKind::iron;
    case Magnetism::unknown:
      break;
  }
  return DrawnKind::ordinary;
}

RegionTable ReadRegionTable() {
  RegionTable table;
  // Without Ana.csv, present stays false and rows stays empty, so every region then has kind
  // no_row.
  if (!FileExists(kAnalysisSheetName)) return table;
  table.present = true;
  AnalysisSheet sheet;
  ReadAnalysisSheet(sheet);
  table.title = DisplayTitle(sheet.title);
  table.rows = std::move(sheet.rows);
  // Directions are handed out in order: the n-th PMAG row takes the n-th direction of the sheet,
  // and rows past the last direction keep (0, 0).
  table.magnet_directions.assign(table.rows.size(), Point2{});
  std::size_t magnet = 0;
  for (std::size_t r = 0; r < table.rows.size() && magnet < sheet.magnet_directions.size(); ++r) {
    if (table.rows[r].kind != kMagnetKind) continue;
    const auto& d = sheet.magnet_directions[magnet++];
    table.magnet_directions[r] = {d[0], d[1]};
  }
  return table;
}

}  // namespace sheet
