// The starting Ana.csv that `sheetmesh --sheet` writes beside Model.msh, for
// the user to fill in: the title, "2DIM", one region row per region number
// from 1 to the highest that an element of Model.msh has, and a zero-current
// coil entry per "COIL" row. Region row k names material k in both material
// columns.
//
// A row's kind is the physical surface group's name, made safe for a CSV
// field (SheetFieldText), unless the name says what the region is: a coil
// ("COIL") or a permanent magnet ("PMAG", with the direction 0, 1 and third
// value 0), GuessRegionKind. "HYST" is never guessed: a hysteretic region
// needs a material row of its own kind, which only the user can give; a
// group named exactly "HYST" keeps that name and so that kind. A group
// without a name gives "region K", a surface (a mesh without physical
// groups) "surface K", and a region number that no element has "unused".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/output_file.h"
#include "mesh/mesh_conversion.h"

namespace sheet {

// The most region rows a starting sheet is written with: region numbers far
// beyond the count of groups would make a sheet of empty rows.
inline constexpr std::int64_t kMostStartingRows = 100000;

// The title line as written, line end aside, cut below the 99 characters
// of the readers' line read.
inline constexpr std::size_t kLongestStartingTitle = 80;

// "COIL" when a word of `name` (case aside) begins with "coil" or "winding",
// else "PMAG" when one begins with "magnet" (not "magneti", as in
// "magnetic") or "pm"; else empty. A word is a run of letters, and a capital
// after a small letter begins a new one ("LeftCoil", "magnet_2").
std::string_view GuessRegionKind(std::string_view name);

// `text` as it can stand in a field of Ana.csv and a spreadsheet: each ',',
// ';', '"' and control character (a line end, a tab) becomes a blank, and
// the blanks at both ends are dropped. Empty when nothing is left.
std::string SheetFieldText(std::string_view text);

struct StartingSheetCounts {
  std::int64_t rows = 0;
  std::int64_t coils = 0;
  std::int64_t magnets = 0;
};

// Writes the starting sheet for the regions of `report` (after Write()),
// titled `title` (made safe and cut to kLongestStartingTitle). FatalExit,
// naming `mesh_name`, when the highest region number exceeds
// kMostStartingRows.
StartingSheetCounts WriteStartingSheet(OutputFile& out, const ConversionReport& report,
                                       const std::string& title, const std::string& mesh_name);

}  // namespace sheet
