// Prop.csv, the material sheet: line 1 the number of material rows; then
// per material row a head line "material,name,point count,fourth field,"
// (anything may follow on the line) and its point lines "index,H,B" (H in
// A/m, B in T; a magnet's B in 1e-4 T, so that its last point's B / 10 000 is
// its remanence in T). A "HYST" material's point lines may carry further
// fields. The name and the fourth field may be of any length but hold no
// ','. These are the reading steps; sheetprep scans the sheet anew from its
// start for each material it needs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/line_buffer.h"
#include "common/text_reader.h"
#include "common/text_source.h"
#include "formats/file_names.h"

namespace sheet {

struct MaterialPoint {
  double first = 0.0;   // H
  double second = 0.0;  // B
};

// Line 1: the number of material rows, and the white space after it.
std::int32_t ReadMaterialRowCount(TextReader& prop);

// The head of material row r (from 0) of `row_count`: its material number,
// and the name skipped.
std::int32_t ReadMaterialRowNumber(TextReader& prop, std::int32_t r, std::int32_t row_count);

// The rest of a row that is not used: its point count n, then n + 1 line
// reads (the rest of the head line and the n point lines).
void SkipMaterialRow(TextReader& prop, LineBuffer& line, std::int32_t r, std::int32_t material);

// The rest of the head line of the row used for material m: its point
// count, returned, the fourth field and the rest of the line.
std::int32_t ReadUsedRowHead(TextReader& prop, LineBuffer& line, std::int32_t m);

// Point p of n of material m. A "HYST" material's line is read to its end
// (further fields may follow; a last line without a line end is taken);
// any other takes exactly one character, the line end, after B.
MaterialPoint ReadMaterialPoint(TextReader& prop, LineBuffer& line, std::int32_t m, std::int64_t p,
                                std::int32_t n, bool hysteresis);

// The row that a run uses for material m, found as a run finds it: the
// first row with that number within the declared row count. Its head line's
// place and its points with their places (each point line's start).
struct MaterialRowFound {
  TextPosition head;
  std::vector<MaterialPoint> points;
  std::vector<TextPosition> places;
};

// Scans `material_sheet` from its start; nothing when no row has the number.
// FatalExit where a read fails, as in a run.
std::optional<MaterialRowFound> FindMaterialRow(const TextSource& material_sheet, std::int32_t m,
                                                bool hysteresis);

}  // namespace sheet
