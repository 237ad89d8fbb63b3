// What sheetview takes from Ana.csv, when it is there: the title (line 1) and
// the region rows, read by the analysis sheet's own reader. Elements name
// their region by the row's position from 1, as the solver's property table
// does; a region number without a row has no kind.
//
// Kind codes, as Model.vtu's "kind" array holds them:
//   -1  the region has no row in Ana.csv
//    0  ordinary (any kind text without a meaning: AIR, IRON, empty)
//    1  COIL   2  PMAG   3  HYST
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/analysis_sheet.h"
#include "view/contours.h"

namespace sheet {

enum KindCode : std::int32_t {
  kNoRowKind = -1,
  kOrdinaryKind = 0,
  kCoilKindCode = 1,
  kMagnetKindCode = 2,
  kHysteresisKindCode = 3,
};

inline constexpr std::int32_t kNoRowMaterial = -1;

inline constexpr KindCode kKindCodes[] = {kNoRowKind, kOrdinaryKind, kCoilKindCode, kMagnetKindCode,
                                          kHysteresisKindCode};

// "no row in Ana.csv", "ordinary", "COIL", "PMAG", "HYST".
const char* KindName(KindCode kind);

// A material as Prop.csv makes it (view/material_magnetism.h).
enum class Magnetism { unknown, air, iron };

// What the picture draws a region as: its kind, and an ordinary region as
// what its first material makes it, where Prop.csv tells (else `ordinary`).
enum class DrawnKind { no_row, ordinary, air, iron, coil, magnet, hysteresis };

struct RegionTable {
  bool present = false;  // Ana.csv was there
  // Line 1 of Ana.csv as the programs read it (at most 99 characters, up to a
  // zero byte), without its line end and the empty cells after it.
  std::string title;
  std::vector<RegionRow> rows;
  // Each PMAG row's direction (d1, d2), by row from 0; (0, 0) for others.
  std::vector<Point2> magnet_directions;
  // The materials that Prop.csv describes, when it was read.
  std::unordered_map<std::int32_t, Magnetism> materials;

  // The row of region `region` (numbered from 1), or nullptr.
  const RegionRow* RowOf(std::int32_t region) const;
  KindCode KindOf(std::int32_t region) const;
  // The row's first material number; kNoRowMaterial without a row.
  std::int32_t MaterialOf(std::int32_t region) const;
  DrawnKind DrawnKindOf(std::int32_t region) const;
};

// Reads Ana.csv when it is there; FatalExit when it is there and does not
// read as the analysis sheet.
RegionTable ReadRegionTable();

}  // namespace sheet
