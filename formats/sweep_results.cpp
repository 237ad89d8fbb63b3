/*
 * Reads a sweep's results table: a header whose first heading is "point", then a row of numbers
 * per point. Each heading is split into a name and a unit. The whole read runs inside
 * ReadWithSpreadsheetAdvice, so a failure placed in the sheet may gain advice about spreadsheet
 * habits. Missing and empty cells are held as NaN. Find, Heading and Varies then query the table
 * by column index.
 */
#include "formats/sweep_results.h"

#include <limits>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/quoted_text.h"
#include "common/real_field.h"
#include "formats/sheet_rows.h"
#include "formats/spreadsheet_habits.h"

namespace sheet {
namespace {

constexpr const char* kRowIs = "a results row is the point's number and its values";

void ReadHeader(const std::string& file, const SheetRow& row, SweepResults& table) {
  // The first heading must be exactly "point". Every heading, including it, becomes a column that
  // keeps its sheet column for messages.
  if (row.fields.empty() || row.fields[0].text != "point") {
    const long column = row.fields.empty() ? 1 : row.fields[0].column;
    FatalExit(
        {file, row.line, column,
         "expected the header of a sweep's results, \"point,angle (deg),...\", found " +
             (row.fields.empty() ? std::string("an empty line") : FoundField(row.fields[0]))});
  }
  for (const SheetField& field : row.fields) {
    SweepResultsColumn column = SplitHeading(field.text);
    column.column = field.column;
    table.columns.push_back(std::move(column));
  }
}

double Value(const std::string& file, const SheetRow& row, const SheetField& field,
             const SweepResultsColumn& column) {
  // An empty cell becomes NaN, which Varies skips.
  if (field.text.empty()) return std::numeric_limits<double>::quiet_NaN();
  const char* first = field.text.data();
  const char* last = first + field.text.size();
  const RealParse parsed = ParseRealField(first, last, RangeEnd::ends_input);
  // The whole field must convert to a finite value, so "1.5x", "inf" and a value too large for a
  // double fail.
  if (parsed.status != ParseStatus::converted || parsed.ptr != last ||
      !std::isfinite(parsed.value)) {
    FatalExit(
        {file, row.line, field.column,
         "expected a number in column " + Quoted(column.name) + ", found " + FoundField(field)});
  }
  return parsed.value;
}

}  // namespace

std::optional<std::size_t> SweepResults::Find(std::string_view name) const {
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (columns[k].name == name) return k;
  }
  return std::nullopt;
}

std::string SweepResults::Heading(std::size_t k) const {
  const SweepResultsColumn& column = columns[k];
  // Rebuilds the heading SplitHeading took apart: name "angle" with unit "deg" gives "angle
  // (deg)".
  if (column.unit.empty()) return column.name;
  std::string heading = column.name;
  heading += " (";
  heading += column.unit;
  heading += ')';
  return heading;
}

// Returns true once two non-NaN values differ. A column that is all NaN or holds a single value
// does not vary.
bool SweepResults::Varies(std::size_t k) const {
  std::optional<double> first;
  for (const SweepResultsRow& row : rows) {
    const double value = row.values[k];
    if (std::isnan(value)) continue;
    if (!first) {
      first = value;
    } else if (value != *first) {
      return true;
    }
  }
  return false;
}

SweepResultsColumn SplitHeading(std::string_view heading) {
  SweepResultsColumn column;
  const std::size_t open = heading.rfind(" (");
  // "angle (deg)" has open = 5 and size 11, giving name "angle" and unit substr(7, 3) = "deg".
  // With open > 0 required, a heading starting with " (" stays a plain name. rfind takes the last
  // " (", so "a (b) (c)" gives name "a (b)" and unit "c".
  if (heading.ends_with(')') && open != std::string_view::npos && open > 0) {
    column.name = heading.substr(0, open);
    column.unit = heading.substr(open + 2, heading.size() - open - 3);
  } else {
    column.name = heading;
  }
  return column;
}

SweepResults ReadSweepResults(const TextSource& source) {
  SweepResults table;
  table.file = source.name();
  ReadWithSpreadsheetAdvice(source, [&] {
    SheetRows rows(source, kRowIs);
    SheetRow row;
    if (!rows.Next(row)) {
      FatalExit({table.file, 1, 1,
                 "the table is empty: expected the header of a sweep's results, then a row for "
                 "each point"});
    }
    ReadHeader(table.file, row, table);
    while (rows.Next(row)) {
      // Blank lines, and lines of only commas and blanks, are skipped.
      if (row.fields.empty()) continue;
      // A row may be shorter than the header; its missing cells stay NaN.
      if (row.fields.size() > table.columns.size()) {
        const SheetField& extra = row.fields[table.columns.size()];
        FatalExit(
            {table.file, row.line, extra.column,
             "the row has more values than the header has columns: found " + FoundField(extra)});
      }
      SweepResultsRow values;
      values.line = row.line;
      values.values.assign(table.columns.size(), std::numeric_limits<double>::quiet_NaN());
      for (std::size_t k = 0; k < row.fields.size(); ++k) {
        values.values[k] = Value(table.file, row, row.fields[k], table.columns[k]);
      }
      table.rows.push_back(std::move(values));
    }
    if (table.rows.empty()) {
      FatalExit({table.file, row.line + 1, 1,
                 "the table has no points: sheetsolve --sweep writes a row for each point after "
                 "the header"});
    }
  });
  return table;
}

SweepResults ReadSweepResultsFile(const std::string& name) {
  // The existence check comes first, so a missing file fails with a message naming the command
  // that writes it.
  if (!FileExists(name.c_str())) {
    FatalExit({name, 0, 0,
               "there is no such file: sheetsolve --sweep TABLE writes the sweep's results "
               "there"});
  }
  return ReadSweepResults(TextSource::File(name.c_str()));
}

}  // namespace sheet
