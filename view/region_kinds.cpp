#include "view/region_kinds.h"

#include <string_view>

#include "common/expect.h"
#include "common/file_names.h"
#include "common/file_open.h"
#include "common/line_buffer.h"
#include "common/text_reader.h"
#include "prep/analysis_sheet.h"

namespace sheet {
namespace {

// The title as a line of text: the line end and the trailing separators and
// blanks of a spreadsheet row taken off.
std::string DisplayTitle(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ',' ||
                           line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return std::string(line);
}

}  // namespace

const char* KindName(KindCode kind) {
  switch (kind) {
    case kNoRowKind:
      return "no row in Ana.csv";
    case kOrdinaryKind:
      return "ordinary";
    case kCoilKindCode:
      return "COIL";
    case kMagnetKindCode:
      return "PMAG";
    case kHysteresisKindCode:
      return "HYST";
  }
  return "";
}

const RegionRow* RegionTable::RowOf(std::int32_t region) const {
  if (region < 1 || static_cast<std::size_t>(region) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(region) - 1];
}

KindCode RegionTable::KindOf(std::int32_t region) const {
  const RegionRow* row = RowOf(region);
  if (row == nullptr) return kNoRowKind;
  if (row->kind == kCoilKind) return kCoilKindCode;
  if (row->kind == kMagnetKind) return kMagnetKindCode;
  if (row->kind == kHysteresisKind) return kHysteresisKindCode;
  return kOrdinaryKind;
}

RegionTable ReadRegionTable() {
  RegionTable table;
  if (!FileExists(kAnalysisSheetName)) return table;
  table.present = true;
  {
    TextReader ana(OpenInput(kAnalysisSheetName), kAnalysisSheetName);
    LineBuffer title;
    ExpectLine(ana, title, "the title line");
    table.title = DisplayTitle(title.view());
  }
  AnalysisSheet sheet;
  ReadAnalysisSheet(sheet);
  table.rows = std::move(sheet.rows);
  return table;
}

}  // namespace sheet
