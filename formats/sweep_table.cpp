/*
 * Reads a sweep table into a SweepTable, taking rows from SheetRows inside
 * ReadWithSpreadsheetAdvice. The first row goes through ReadHeader, which fills table.columns with
 * each winding's name and place. Each later non-empty row is then checked against that column
 * count and turned by Value into one SweepPoint. Each fault ends in FatalExit at the file, line
 * and column of the field that caused it.
 */
#include "formats/sweep_table.h"

#include <cmath>
#include <string>

#include "common/fatal_exit.h"
#include "common/quoted_text.h"
#include "common/real_field.h"
#include "formats/sheet_rows.h"
#include "formats/spreadsheet_habits.h"

namespace sheet {
namespace {

// Enough for a turn in tenths of a degree, several times over.
constexpr std::size_t kMostPoints = 100000;

// An empty header row has no field to point at, so its fault is placed at column 1.
void ReadHeader(const SheetRow& row, SweepTable& table) {
  if (row.fields.empty() || row.fields[0].text != "angle") {
    const long column = row.fields.empty() ? 1 : row.fields[0].column;
    FatalExit(
        {table.file, row.line, column,
         "expected the header \"angle\" first, then the windings' names, found " +
             (row.fields.empty() ? std::string("an empty line") : FoundField(row.fields[0]))});
  }
  for (std::size_t k = 1; k < row.fields.size(); ++k) {
    const SheetField& field = row.fields[k];
    if (field.text.empty()) {
      FatalExit({table.file, row.line, field.column,
                 "column " + std::to_string(k + 1) + " has no name: expected a winding's name"});
    }
    // A linear scan over the earlier columns, so the fault names the column that first used the
    // name.
    for (const SweepColumn& earlier : table.columns) {
      if (earlier.winding == field.text) {
        FatalExit({table.file, row.line, field.column,
                   "winding " + Quoted(field.text) + " has a column already, column " +
                       std::to_string(earlier.at.column)});
      }
    }
    table.columns.push_back({field.text, {row.line, field.column}});
  }
}

double Value(const std::string& file, const SheetRow& row, std::size_t k, const std::string& what) {
  // Only non-empty rows reach here, so the row has a last field; the fault is placed just after
  // it. For example, a last field "12.5" at column 7 puts the fault at column 11.
  if (k >= row.fields.size()) {
    const SheetField& last = row.fields.back();
    FatalExit({file, row.line, last.column + static_cast<long>(last.text.size()),
               "the row ends before " + what + ": expected a value in every column"});
  }
  const SheetField& field = row.fields[k];
  const char* first = field.text.data();
  const char* last = first + field.text.size();
  const RealParse parsed = ParseRealField(first, last, RangeEnd::ends_input);
  // The whole field must be taken by the number; "3 A" or "1e999" is rejected, not cut short or
  // left infinite.
  if (field.text.empty() || parsed.status != ParseStatus::converted || parsed.ptr != last ||
      !std::isfinite(parsed.value)) {
    FatalExit({file, row.line, field.column,
               "expected " + what + ", a number, found " + FoundField(field)});
  }
  return parsed.value;
}

}  // namespace

SweepTable ReadSweepTable(const TextSource& source) {
  SweepTable table;
  table.file = source.name();
  ReadWithSpreadsheetAdvice(source, [&] {
    SheetRows rows(source, "a sweep row is an angle and a current for each winding");
    SheetRow row;
    if (!rows.Next(row)) {
      FatalExit({table.file, 1, 1,
                 "the table is empty: expected the header \"angle\" and the windings' names, "
                 "then a row for each point"});
    }
    ReadHeader(row, table);
    while (rows.Next(row)) {
      if (row.fields.empty()) continue;
      // Checked before the push, so a table with exactly kMostPoints rows still reads and the next
      // row fails.
      if (table.points.size() == kMostPoints) {
        FatalExit({table.file, row.line, 1,
                   "the table has more than " + std::to_string(kMostPoints) + " points"});
      }
      // With two windings a row has at most three fields; a fourth field, at index 3, is the one
      // reported.
      if (row.fields.size() > table.columns.size() + 1) {
        const SheetField& extra = row.fields[table.columns.size() + 1];
        FatalExit(
            {table.file, row.line, extra.column,
             "the row has more values than the header has columns: found " + FoundField(extra)});
      }
      SweepPoint point;
      point.line = row.line;
      point.angle = Value(table.file, row, 0, "the angle in degrees");
      for (std::size_t k = 0; k < table.columns.size(); ++k) {
        point.currents.push_back(Value(
            table.file, row, k + 1, "the current of winding " + Quoted(table.columns[k].winding)));
      }
      table.points.push_back(std::move(point));
    }
    // A header alone, or a header followed only by empty rows, ends here.
    if (table.points.empty()) {
      FatalExit({table.file, row.line + 1, 1,
                 "the table has no points: expected a row for each point after the header"});
    }
  });
  return table;
}

}  // namespace sheet
