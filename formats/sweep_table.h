// A sweep table: the operating points of one sheetsolve run, one row each.
// Line 1 names the columns: "angle", then any of the machine sheet's
// windings; each later row gives the rotor's angle in degrees (turned about
// the origin, counterclockwise, from the mesh as drawn) and each named
// winding's current in A for that point. A winding not named keeps its
// Machine.csv current. Rows as a spreadsheet saves them
// (formats/sheet_rows.h); whether the windings exist is the solver's to
// judge, at the header's places kept here.
#pragma once

#include <string>
#include <vector>

#include "common/text_source.h"
#include "formats/boundary_sheet.h"

namespace sheet {

struct SweepColumn {
  std::string winding;
  SheetPlace at;
};

struct SweepPoint {
  long line = 0;
  double angle = 0;              // degrees
  std::vector<double> currents;  // A, one per column
};

struct SweepTable {
  std::string file;
  std::vector<SweepColumn> columns;  // the windings' columns, after the angle's
  std::vector<SweepPoint> points;
};

// Reads the whole table; FatalExit at the place of the first fault.
SweepTable ReadSweepTable(const TextSource& source);

}  // namespace sheet
