// Model_sweep.csv, sheetsolve's results table of a sweep (solve/sweep_run.h),
// as sheetview reads it back: line 1 names the columns, "point" first, the
// others with their unit in parentheses ("angle (deg)", "torque by the band
// (N m/m)"); then a row of numbers per point. An empty field is a value the
// point does not have (the torque by the band of a model without a band).
// Read as the sheets are (formats/sheet_rows.h), so that a table saved again
// by a spreadsheet still reads.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_source.h"

namespace sheet {

struct SweepResultsColumn {
  std::string name;  // "torque by the band"
  std::string unit;  // "N m/m"; empty when the header gives none
  long column = 0;   // of the header's field
};

struct SweepResultsRow {
  long line = 0;
  std::vector<double> values;  // one per column; NaN where the field is empty
};

struct SweepResults {
  std::string file;
  std::vector<SweepResultsColumn> columns;
  std::vector<SweepResultsRow> rows;

  // The column of that name (without its unit), if any.
  std::optional<std::size_t> Find(std::string_view name) const;
  // "torque by the band (N m/m)", or the name alone without a unit.
  std::string Heading(std::size_t k) const;
  // Whether column k takes two different values over the rows.
  bool Varies(std::size_t k) const;
};

// A header field split into its name and the unit in its last parentheses:
// "flux linkage A (Wb/m)" gives "flux linkage A" and "Wb/m".
SweepResultsColumn SplitHeading(std::string_view heading);

// Reads the whole table; FatalExit at the place of the first fault: an empty
// file, a header without "point" first, a table without rows, a field that
// is not a number, a row longer than the header.
SweepResults ReadSweepResults(const TextSource& source);

// The same from the file `name`, which must be there: its absence is said
// with what writes it (sheetsolve --sweep).
SweepResults ReadSweepResultsFile(const std::string& name);

}  // namespace sheet
