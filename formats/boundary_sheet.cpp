/*
 * Reads Bnd.csv into a BoundarySheet and stops through FatalExit, with a line and column, at the
 * first bad row. ReadBoundarySheet names the file and hands a SheetRows over the source to
 * ReadRows. ReadRows skips the header, then checks each row in turn: the curve's name and that it
 * is unique, the condition keyword, the field count against ValueCount, and the values for that
 * condition. A RowReader, built anew for each row, ties every message to that row's line.
 * ConditionOf turns a keyword's position in kConditionWords into the enum, so the two must keep
 * the same order.
 */
#include "formats/boundary_sheet.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/closest_word.h"
#include "common/fatal_exit.h"
#include "common/found_text.h"
#include "common/int_field.h"
#include "common/quoted_text.h"
#include "common/real_field.h"
#include "formats/sheet_rows.h"
#include "formats/spreadsheet_habits.h"

namespace sheet {
namespace {

// Joins the keywords for messages as "zero, prescribed, free, periodic, anti-periodic or open".
std::string ConditionList() {
  std::string list;
  for (std::size_t k = 0; k < kConditionWords.size(); ++k) {
    list += k == 0 ? "" : (k + 1 == kConditionWords.size() ? " or " : ", ");
    list += kConditionWords[k];
  }
  return list;
}

// The values each condition takes after its keyword.
std::size_t ValueCount(BoundaryCondition condition) {
  // These counts must agree with WhatValuesAre's wording, since the field-count messages join the
  // two.
  switch (condition) {
    case BoundaryCondition::prescribed:
      return 3;
    case BoundaryCondition::periodic:
    case BoundaryCondition::anti_periodic:
    case BoundaryCondition::open:
      return 1;
    case BoundaryCondition::zero:
    case BoundaryCondition::free:
      break;
  }
  return 0;
}

std::string WhatValuesAre(BoundaryCondition condition) {
  switch (condition) {
    case BoundaryCondition::prescribed:
      return "three values, A0, A1 and A2 (A = A0 + A1 x + A2 y, x and y in metres)";
    case BoundaryCondition::periodic:
    case BoundaryCondition::anti_periodic:
      return "the name of the curve it is tied to";
    case BoundaryCondition::open:
      return "the number of the shell's region";
    case BoundaryCondition::zero:
    case BoundaryCondition::free:
      break;
  }
  return "no values";
}

// Holds references to the file name and the row, so it must not outlive the loop step that builds
// it.
class RowReader {
 public:
  RowReader(const std::string& file, const SheetRow& row) : file_(file), row_(row) {}

  [[noreturn]] void Fail(long column, std::string message) const {
    FatalExit({file_, row_.line, column, std::move(message)});
  }

  double Real(const SheetField& field, const char* what) const {
    const char* first = field.text.data();
    const char* last = first + field.text.size();
    const RealParse parsed = ParseRealField(first, last, RangeEnd::ends_input);
    // Only a field that converts in full passes: "1.5e-3" is accepted, while "1.5x" stops early
    // (ptr != last) and fails, as does an empty field.
    if (field.text.empty() || parsed.status != ParseStatus::converted || parsed.ptr != last) {
      Fail(field.column, std::string("expected ") + what + ", a number, found " + Found(field));
    }
    return parsed.value;
  }

  std::int32_t Region(const SheetField& field) const {
    const char* first = field.text.data();
    const char* last = first + field.text.size();
    const IntParse parsed = ParseIntField(first, last, RangeEnd::ends_input);
    // Region numbers start at 1, so "0" or "-2" fails like text does.
    if (field.text.empty() || parsed.status != ParseStatus::converted || parsed.ptr != last ||
        parsed.value < 1) {
      Fail(field.column,
           "expected the number of the shell's region (a region row of Ana.csv, "
           "from 1), found " +
               Found(field));
    }
    return parsed.value;
  }

  static std::string Found(const SheetField& field) { return FoundField(field); }

 private:
  const std::string& file_;
  const SheetRow& row_;
};

BoundaryCondition ConditionOf(const RowReader& reader, const SheetField& field,
                              const std::string& curve) {
  // The match is exact and case-sensitive: "Zero" fails and goes on to the closest-word
  // suggestion.
  for (std::size_t k = 0; k < kConditionWords.size(); ++k) {
    if (field.text == kConditionWords[k]) return static_cast<BoundaryCondition>(k);
  }
  std::string message =
      "unknown condition " + RowReader::Found(field) + " for curve " + Quoted(curve) + ": ";
  const std::string closest = ClosestWord(field.text, kConditionWords);
  // When no word is close enough, the message lists every keyword instead.
  if (!closest.empty()) {
    message += "did you mean " + Quoted(closest) + "?";
  } else {
    message += "expected " + ConditionList();
  }
  // Fail does not return, so the function needs no value after it.
  reader.Fail(field.column, message);
}

void ReadRows(SheetRows& rows, BoundarySheet& sheet) {
  SheetRow row;
  if (!rows.Next(row)) {
    FatalExit({sheet.file, 1, 1,
               "the sheet is empty: expected a header line, then a row for each curve"});
  }
  // Keeps the line of each curve's first row, so that a duplicate can name where the earlier row
  // is.
  std::unordered_map<std::string, long> lines;  // curve -> the line of its row
  while (rows.Next(row)) {
    if (row.fields.empty()) continue;
    const RowReader reader(sheet.file, row);
    const SheetField& name = row.fields[0];
    if (name.text.empty()) reader.Fail(name.column, "the row names no curve");
    const auto [earlier, first] = lines.try_emplace(name.text, row.line);
    if (!first) {
      reader.Fail(name.column, "curve " + Quoted(name.text) + " has a row already, at line " +
                                   std::to_string(earlier->second));
    }
    BoundaryRow out;
    out.curve = name.text;
    out.curve_at = {row.line, name.column};
    if (row.fields.size() < 2 || row.fields[1].text.empty()) {
      // With no second field, the column points just past the name: the name "ABC" at column 1
      // gives column 4.
      const long column = row.fields.size() < 2 ? name.column + static_cast<long>(name.text.size())
                                                : row.fields[1].column;
      reader.Fail(column, "the row of curve " + Quoted(name.text) + " has no condition: expected " +
                              ConditionList());
    }
    out.condition = ConditionOf(reader, row.fields[1], name.text);
    const std::size_t wanted = ValueCount(out.condition);
    const std::string keyword = Quoted(ConditionWord(out.condition));
    // "zero,1" has 3 fields against 2 + 0, so the fault points at the "1".
    if (row.fields.size() > 2 + wanted) {
      const SheetField& extra = row.fields[2 + wanted];
      reader.Fail(extra.column, keyword + " takes " + WhatValuesAre(out.condition) +
                                    ", found a further field " + RowReader::Found(extra));
    }
    // "prescribed,1,2" has 4 fields against 5: the fault points past the "2" and reports "found 2
    // of 3".
    if (row.fields.size() < 2 + wanted) {
      const SheetField& last = row.fields.back();
      reader.Fail(last.column + static_cast<long>(last.text.size()),
                  keyword + " needs " + WhatValuesAre(out.condition) + ": found " +
                      std::to_string(row.fields.size() - 2) + " of " + std::to_string(wanted));
    }
    // value_at stays {0, 0} for conditions that take no values.
    if (wanted > 0) out.value_at = {row.line, row.fields[2].column};
    switch (out.condition) {
      case BoundaryCondition::prescribed: {
        static const char* const kNames[] = {"A0", "A1", "A2"};
        for (std::size_t k = 0; k < 3; ++k) {
          out.coefficients[k] = reader.Real(row.fields[2 + k], kNames[k]);
        }
        break;
      }
      case BoundaryCondition::periodic:
      case BoundaryCondition::anti_periodic:
        // Only emptiness is checked here; whether the partner curve exists is left to the solver.
        if (row.fields[2].text.empty()) {
          reader.Fail(row.fields[2].column, keyword + " needs " + WhatValuesAre(out.condition) +
                                                ": found an empty field");
        }
        out.partner = row.fields[2].text;
        break;
      case BoundaryCondition::open:
        out.shell_region = reader.Region(row.fields[2]);
        break;
      case BoundaryCondition::zero:
      case BoundaryCondition::free:
        break;
    }
    sheet.rows.push_back(std::move(out));
  }
  if (sheet.rows.empty()) {
    // row still holds the last row read, so the fault is placed on the line after it.
    FatalExit({sheet.file, row.line + 1, 1,
               "the sheet has no rows: expected a row for each curve after the header line"});
  }
}

}  // namespace

BoundarySheet ReadBoundarySheet(const TextSource& source) {
  BoundarySheet sheet;
  // The name is set before reading, so every message from ReadRows can use it.
  sheet.file = source.name();
  ReadWithSpreadsheetAdvice(source, [&] {
    SheetRows rows(source,
                   "a boundary row is a curve's name, its condition and at most three values");
    ReadRows(rows, sheet);
  });
  return sheet;
}

}  // namespace sheet
