#include "prep/bh_table.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_open.h"
#include "common/line_buffer.h"
#include "common/record_template.h"
#include "common/text_reader.h"
#include "formats/material_sheet.h"
#include "formats/solver_files.h"
#include "formats/spreadsheet_habits.h"

namespace sheet {
namespace {

void WriteEndRecord(OutputFile& out) { WriteRecord<solver_files::kBhBlockRecord>(out, 0, 0, 0, 0); }

// The row of the material looked for: the rest of its head line and its
// points, written as point records numbered from 1.
void ReadUsedRow(TextReader& prop, LineBuffer& line, OutputFile& out, std::size_t entry,
                 std::int32_t m, std::string_view kind, MaterialState& state) {
  const std::int32_t n = ReadUsedRowHead(prop, line, m);
  // The property value is 0.0 for every material, by design: the field of the
  // property record in t-prop-data.txt is always written as 0.0, whether or
  // not the material has a row here.
  state.material_properties[entry] = {true, 0.0, static_cast<double>(m)};

  const bool hysteresis = kind == kHysteresisKind;
  for (std::int64_t p = 1; p <= n; ++p) {
    const MaterialPoint point = ReadMaterialPoint(prop, line, m, p, n, hysteresis);
    state.last_point_value = point.second;
    WriteRecord<solver_files::kBhPointRecord>(out, p, point.first, point.second, 0.0);
  }

  if (kind == kMagnetKind) {
    state.magnets.push_back(
        {state.last_point_value / solver_files::kMagnetValueDivisor, static_cast<double>(m)});
  }
}

// One block: Prop.csv opened and scanned from its start for material m; only
// the first of its rows is used, and rows beyond the declared count are never
// looked at.
void WriteMaterialBlock(const TextSource& material_sheet, OutputFile& out, std::size_t entry,
                        std::int32_t m, std::string_view kind, MaterialState& state) {
  TextReader prop = material_sheet.Open();
  state.property_row_count = ReadMaterialRowCount(prop);
  WriteRecord<solver_files::kBhBlockRecord>(out, m, 2, kind == kMagnetKind ? 1 : 0, 1);

  LineBuffer line;
  for (std::int32_t r = 0; r < state.property_row_count; ++r) {
    const std::int32_t row_material = ReadMaterialRowNumber(prop, r, state.property_row_count);
    if (row_material != m) {
      SkipMaterialRow(prop, line, r, row_material);
      continue;
    }
    ReadUsedRow(prop, line, out, entry, m, kind, state);
    break;
  }
  WriteEndRecord(out);
}

}  // namespace

void WriteBhTable(const TextSource& material_sheet, OutputFile& out, const AnalysisSheet& sheet,
                  MaterialState& state) {
  state.material_properties.assign(sheet.material_list.size(), MaterialProperty{});
  state.magnets.clear();
  ReadWithSpreadsheetAdvice(material_sheet, [&] {
    for (std::size_t i = 0; i < sheet.material_list.size(); ++i) {
      const MaterialListEntry& entry = sheet.material_list[i];
      WriteMaterialBlock(material_sheet, out, i, entry.material, sheet.rows[entry.row].kind, state);
    }
  });
  WriteEndRecord(out);
}

void WriteBhTable(const AnalysisSheet& sheet, MaterialState& state) {
  OutputFile out(OpenOutput(kBhTableName), kBhTableName);
  WriteBhTable(TextSource::File(kMaterialSheetName), out, sheet, state);
  out.Close();
}

}  // namespace sheet
