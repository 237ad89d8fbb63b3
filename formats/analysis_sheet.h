// Ana.csv, the analysis sheet: line 1 the title; line 2 the dimension
// keyword ("2DIM" for a two-dimensional model); the number of region rows,
// then per row "region,kind,first material,second material," and, on a
// "PMAG" row, three magnet values each followed by a separator; then the
// number of coil entries and one entry "n,n,current" per "COIL" row. Fields
// are read one after another, not row by row: a row may run over lines.
// sheetprep reads it whole; sheetpost and sheetview read the title, and
// sheetview the region rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/line_buffer.h"
#include "common/text_reader.h"
#include "formats/file_names.h"

namespace sheet {

// Region kinds with a meaning; any other text is an ordinary region.
inline constexpr std::string_view kCoilKind = "COIL";
inline constexpr std::string_view kMagnetKind = "PMAG";
inline constexpr std::string_view kHysteresisKind = "HYST";
inline constexpr std::string_view kTwoDimensionalKeyword = "2DIM";

// Of a kind text only its first five characters are kept, and whether more
// followed: every kind with a meaning has four, so the kept characters
// compare whole with each ("COILS" is not "COIL") whatever the text's length.
inline constexpr std::size_t kKindTextKept = 5;
static_assert(kCoilKind.size() < kKindTextKept && kMagnetKind.size() < kKindTextKept &&
              kHysteresisKind.size() < kKindTextKept);
// For display (a region's name in Model.vtu and a picture's legend) a longer
// start of the kind text is kept: sheetmesh --sheet writes a Gmsh group's
// name there.
inline constexpr std::size_t kRegionNameKept = 64;
static_assert(kRegionNameKept >= kKindTextKept);

struct RegionRow {
  std::string kind;  // the kind text's first kKindTextKept characters, as read
  std::int32_t first_material = 0;
  std::int32_t second_material = 0;
  bool kind_goes_on = false;  // the kind text had more characters than those
  std::string name;           // the kind text's first kRegionNameKept characters, as read
};

struct MaterialListEntry {
  std::int32_t material = 0;
  std::int32_t row = 0;  // the region row (from 0) that named it first
};

// Where the parts of Ana.csv begin, for the warnings of a check; kept only
// when asked for.
struct AnalysisSheetPlaces {
  std::vector<TextPosition> rows;  // the region number of each region row
  TextPosition coil_count;
  std::vector<TextPosition> magnet_values;  // the first magnet value, per "PMAG" row
  std::vector<TextPosition> coil_currents;  // the current, per coil entry
};

// The content of Ana.csv. The tables grow with the rows actually read.
struct AnalysisSheet {
  std::string title;              // line 1 as read, with its line end when it fits
  std::string dimension_keyword;  // the first four characters of line 2
  std::int32_t region_row_count = 0;
  std::vector<RegionRow> rows;
  std::vector<MaterialListEntry> material_list;
  std::unordered_map<std::int32_t, std::size_t> material_index;  // number -> list entry
  std::int64_t coil_row_count = 0;
  std::int32_t declared_coil_count = 0;  // read, not used: one entry is read per "COIL" row
  std::vector<std::array<double, 3>> magnet_directions;  // per "PMAG" row, in row order
  std::vector<double> coil_currents;                     // per "COIL" row, in row order
  AnalysisSheetPlaces places;                            // with `keep_places` only

  bool IsTwoDimensional() const { return dimension_keyword == kTwoDimensionalKeyword; }
};

// Opens Ana.csv, reads it and closes it; FatalExit on any failure.
void ReadAnalysisSheet(AnalysisSheet& sheet, bool keep_places = false);
// The reads themselves, on any text source.
void ParseAnalysisSheet(TextReader& ana, AnalysisSheet& sheet, bool keep_places = false);

// Line 1, the title, as one line read takes it: at most 99 characters, with
// its line end when it fits. FatalExit when the file is empty.
void ReadTitleLine(TextReader& ana, LineBuffer& title);

// The title as a line of text for a picture or a file's metadata: up to a
// zero byte, without the line end and the trailing separators and blanks
// that a spreadsheet leaves after the last filled cell.
std::string DisplayTitle(std::string_view line);

}  // namespace sheet
