/*
 * Reads Ana.csv field by field into an AnalysisSheet. ReadAnalysisSheet opens the file inside
 * ReadWithSpreadsheetAdvice and hands the reader to ParseAnalysisSheet, which reads the title, the
 * dimension line, the region rows and then the coil entries. ReadRegionRow fills the row table,
 * the material list and the magnet directions, and counts "COIL" rows into coil_row_count. The
 * coil entries can only be read after every region row, because that count decides how many
 * entries there are. With keep_places, each recorded position is taken after skipping white space,
 * so it points at the field's first character.
 */
#include "formats/analysis_sheet.h"

#include <algorithm>
#include <span>
#include <string>

#include "common/expect.h"
#include "common/field_scanner.h"
#include "common/file_open.h"
#include "common/line_buffer.h"
#include "formats/spreadsheet_habits.h"

namespace sheet {
namespace {

// Numbers rows from 1 for messages: r = 0 reads "of region row 1". The widening to 64 bits keeps r
// + 1 from overflowing at the largest int32.
std::string OfRow(const char* what, std::int32_t r) {
  return std::string(what) + " of region row " + std::to_string(std::int64_t{r} + 1);
}

// The distinct material numbers of both columns in order of first
// appearance, each with the row that named it first.
void EnterMaterial(AnalysisSheet& sheet, std::int32_t material, std::int32_t row) {
  // The new entry's index is the list's current size, and it is used only when the number is new,
  // so a repeat changes nothing and the first row is the one kept. Materials 3, 5, 3 give the list
  // [3, 5] and the index {3: 0, 5: 1}.
  const auto [where, inserted] =
      sheet.material_index.try_emplace(material, sheet.material_list.size());
  if (inserted) sheet.material_list.push_back({material, row});
}

// Characters up to the ',' that ends the kind text; the ',' is not kept, and
// of the text only its first characters and whether more followed, so that a
// kind text of any length takes no more memory.
void ReadKindText(TextReader& ana, char first, std::int32_t r, RegionRow& row) {
  // The first character was already consumed, so a ',' there means an empty kind: kind and name
  // stay empty and kind_goes_on stays false.
  if (first == ',') return;
  char kept[kRegionNameKept];
  kept[0] = first;
  const TextUpTo rest = ExpectTextUpTo(ana, ',', std::span(kept).subspan(1),
                                       [&] { return OfRow("the ',' that ends the kind", r); });
  // The text's length is the first character plus what followed it. "COILS" (5) keeps "COILS" with
  // kind_goes_on false, and it is not "COIL". "COILSX" (6) keeps "COILS" with kind_goes_on true.
  const std::size_t length = 1 + rest.length;
  row.kind.assign(kept, std::min(length, kKindTextKept));
  row.name.assign(kept, std::min(length, kRegionNameKept));
  row.kind_goes_on = length > kKindTextKept;
}

void ReadRegionRow(TextReader& ana, AnalysisSheet& sheet, std::int32_t r, bool keep_places) {
  // The region number is read and dropped; a row is known only by its position r.
  ExpectInt(ana, [&] { return OfRow("the region number", r); });
  ExpectChar(ana, [&] { return OfRow("the separator after the region number", r); });
  const char first = ExpectChar(ana, [&] { return OfRow("the kind", r); });
  RegionRow row;
  ReadKindText(ana, first, r, row);
  row.first_material = ExpectInt(ana, [&] { return OfRow("the first material number", r); });
  EnterMaterial(sheet, row.first_material, r);
  ExpectChar(ana, [&] { return OfRow("the separator after the first material number", r); });
  row.second_material = ExpectInt(ana, [&] { return OfRow("the second material number", r); });
  EnterMaterial(sheet, row.second_material, r);
  ExpectChar(ana, [&] { return OfRow("the separator after the second material number", r); });
  // Only a kept kind equal to "COIL" exactly counts, and this count later bounds the coil-entry
  // loop.
  if (row.kind == kCoilKind) ++sheet.coil_row_count;
  if (row.kind == kMagnetKind) {
    static const char* const kNames[] = {"the first magnet value", "the second magnet value",
                                         "the third magnet value"};
    std::array<double, 3> direction{};
    // The position is taken after the skip, so it marks the first magnet value itself.
    if (keep_places) {
      SkipWhiteSpace(ana);
      sheet.places.magnet_values.push_back(ana.Position());
    }
    for (int v = 0; v < 3; ++v) {
      direction[v] = ExpectReal(ana, [&] { return OfRow(kNames[v], r); });
      ExpectChar(ana, [&] { return OfRow("the separator after a magnet value", r); });
    }
    // There is one direction per "PMAG" row, not per region row, so a row's direction is found by
    // counting the "PMAG" rows before it.
    sheet.magnet_directions.push_back(direction);
  }
  sheet.rows.push_back(std::move(row));
}

std::string OfCoilEntry(const char* what, std::int64_t k) {
  return std::string(what) + " of coil entry " + std::to_string(k + 1);
}

}  // namespace

void ReadTitleLine(TextReader& ana, LineBuffer& title) { ExpectLine(ana, title, "the title line"); }

std::string DisplayTitle(std::string_view line) {
  // The line is cut at the first zero byte; with none, find gives npos and the whole line stays.
  // "Motor,,, \r\n" becomes "Motor".
  line = line.substr(0, line.find('\0'));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ',' ||
                           line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return std::string(line);
}

void ParseAnalysisSheet(TextReader& ana, AnalysisSheet& sheet, bool keep_places) {
  LineBuffer line;
  ReadTitleLine(ana, line);
  sheet.title.assign(line.view());
  ExpectLine(ana, line, "the dimension line");
  // At most four characters are kept: "2DIM,,," keeps "2DIM", and a shorter line keeps fewer, so
  // "2D" does not match kTwoDimensionalKeyword.
  sheet.dimension_keyword.assign(line.text, std::min<std::size_t>(line.length, 4));

  sheet.region_row_count = ExpectInt(ana, "the number of region rows");
  for (std::int32_t r = 0; r < sheet.region_row_count; ++r) {
    if (keep_places) {
      // The white space is skipped here rather than by the number's read.
      SkipWhiteSpace(ana);
      sheet.places.rows.push_back(ana.Position());
    }
    ReadRegionRow(ana, sheet, r, keep_places);
  }

  // The declared number of coil entries is read and not used: one entry is
  // read for each "COIL" row.
  if (keep_places) {
    SkipWhiteSpace(ana);
    sheet.places.coil_count = ana.Position();
  }
  // The declared count is stored only; the loop below runs coil_row_count times.
  sheet.declared_coil_count = ExpectInt(ana, "the number of coil entries");
  for (std::int64_t k = 0; k < sheet.coil_row_count; ++k) {
    ExpectInt(ana, [&] { return OfCoilEntry("the first number", k); });
    ExpectChar(ana, [&] { return OfCoilEntry("the separator after the first number", k); });
    ExpectInt(ana, [&] { return OfCoilEntry("the second number", k); });
    ExpectChar(ana, [&] { return OfCoilEntry("the separator before the current", k); });
    if (keep_places) {
      SkipWhiteSpace(ana);
      sheet.places.coil_currents.push_back(ana.Position());
    }
    sheet.coil_currents.push_back(ExpectReal(ana, [&] { return OfCoilEntry("the current", k); }));
  }
}

void ReadAnalysisSheet(AnalysisSheet& sheet, bool keep_places) {
  const TextSource source = TextSource::File(kAnalysisSheetName);
  // The open happens inside the callback, so a failure to open and a failure to parse both run
  // under ReadWithSpreadsheetAdvice.
  ReadWithSpreadsheetAdvice(source, [&] {
    TextReader ana = source.Open();
    ParseAnalysisSheet(ana, sheet, keep_places);
  });
}

}  // namespace sheet
