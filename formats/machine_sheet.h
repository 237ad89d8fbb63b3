// Machine.csv, the machine sheet: what moves, where the air gap is, how the
// magnets are magnetised and how the coils are wound. Line 1 is a header of
// any text; then rows that begin with a keyword:
//
//   band,REGION                 the air-gap band: a ring of air about the
//                               origin, one element thick, between the
//                               moving part and the rest
//   moving,REGION[,REGION...]   regions that turn with the rotor (rows add)
//   magnet,REGION,N             the magnet's direction turns N times the
//                               polar angle: at polar angle theta it is
//                               Ana.csv's direction turned by N theta (0:
//                               parallel, as without a row; 1: radial or
//                               any fixed angle to the radius; others:
//                               Halbach arrays)
//   winding,NAME,CURRENT        a winding and its current (A)
//   coil,WINDING,REGION,TURNS,go|return
//                               a coil side of the winding: its region
//                               carries +TURNS x CURRENT (go) or -TURNS x
//                               CURRENT (return) ampere-turns
//
// Regions are the user's region numbers (Ana.csv's rows). The rows as the
// spreadsheet saves them (formats/sheet_rows.h); whether the regions exist
// and suit their rows is the solver's to judge, at the places kept here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_source.h"
#include "formats/boundary_sheet.h"

namespace sheet {

inline constexpr std::array<std::string_view, 5> kMachineWords = {"band", "moving", "magnet",
                                                                  "winding", "coil"};

struct PlacedRegion {
  std::int32_t number = 0;
  SheetPlace at;
};

struct MagnetPattern {
  PlacedRegion region;
  int turns = 0;  // N
};

struct CoilSide {
  PlacedRegion region;
  double turns = 0;
  int sign = 1;  // +1 go, -1 return
};

struct Winding {
  std::string name;
  double current = 0;  // A
  SheetPlace at;
  std::vector<CoilSide> sides;
};

struct MachineSheet {
  std::string file;
  bool has_band = false;
  PlacedRegion band;
  std::vector<PlacedRegion> moving;
  std::vector<MagnetPattern> magnets;
  std::vector<Winding> windings;  // in the order of their rows
};

// Reads the whole sheet; FatalExit at the place of the first fault.
MachineSheet ReadMachineSheet(const TextSource& source);

}  // namespace sheet
