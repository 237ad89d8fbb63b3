/*
 * Writes t-prop-data.txt from memory: for each region row a region record, a property record and
 * three value records, then a closing record of zeros. Property and magnet values are looked up by
 * material number in two maps built first from what the B-H stage left. Magnet directions and coil
 * currents are taken in turn by cursors that advance once per "PMAG" and once per "COIL" row, so
 * those lists must hold one entry per such row, in row order.
 */
#include "prep/property_table.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/record_template.h"
#include "formats/file_names.h"
#include "formats/solver_files.h"

namespace sheet {
namespace {

// Both tables are searched by the truncation of the stored material number;
// the last entry that matches wins. A material with no entry gets 0.0.
using ValueByMaterial = std::unordered_map<std::int64_t, double>;

// Truncates toward zero: 12.7 and 12.2 both give the key 12, and -2.5 gives -2.
std::int64_t TruncatedMaterial(double stored) {
  return static_cast<std::int64_t>(std::trunc(stored));
}

ValueByMaterial PropertyValues(const AnalysisSheet& sheet, const MaterialState& materials) {
  ValueByMaterial values;
  // Only entries that have a material_list counterpart and whose Prop.csv row was found are taken;
  // any other material looks up as 0.0.
  const std::size_t count =
      std::min(sheet.material_list.size(), materials.material_properties.size());
  for (std::size_t i = 0; i < count; ++i) {
    const MaterialProperty& entry = materials.material_properties[i];
    if (entry.set) values[TruncatedMaterial(entry.material)] = entry.property_value;
  }
  return values;
}

ValueByMaterial MagnetValues(const MaterialState& materials) {
  ValueByMaterial values;
  for (const MagnetEntry& entry : materials.magnets) {
    values[TruncatedMaterial(entry.material)] = entry.magnet_value;
  }
  return values;
}

// The 32-bit material widens to the 64-bit key; a material with no entry gives 0.0.
double Find(const ValueByMaterial& values, std::int32_t material) {
  const auto found = values.find(material);
  return found == values.end() ? 0.0 : found->second;
}

// The integer field of a magnet record: the third direction value truncated
// toward zero, which must fit a 32-bit integer.
std::int32_t MagnetAxis(double third_value, std::size_t row) {
  const double truncated = std::trunc(third_value);
  // The range test is negated so that NaN, for which both comparisons are false, also fails. For
  // example 3.9 gives 3, -3.9 gives -3, and 3e9 ends the run.
  if (!(truncated >= std::numeric_limits<std::int32_t>::min() &&
        truncated <= std::numeric_limits<std::int32_t>::max())) {
    // No place in Ana.csv is known here, so line and column are 0.
    FatalExit({kAnalysisSheetName, 0, 0,
               "the third magnet value of region row " + std::to_string(row + 1) +
                   " does not fit a 32-bit integer"});
  }
  return static_cast<std::int32_t>(truncated);
}

void WriteZeroRow(OutputFile& out) {
  WriteRecord<solver_files::kRegionValues>(out, 0, 0.0, 0.0, 0.0, 0.0, 0.0);
}

}  // namespace

void WritePropertyTable(OutputFile& out, const AnalysisSheet& sheet,
                        const MaterialState& materials) {
  const ValueByMaterial property_values = PropertyValues(sheet, materials);
  const ValueByMaterial magnet_values = MagnetValues(materials);
  std::size_t magnet_cursor = 0;
  std::size_t coil_cursor = 0;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const RegionRow& row = sheet.rows[r];
    WriteRecord<solver_files::kRegionRecord>(out, static_cast<long long>(r + 1), row.first_material,
                                             0, 0, 0, 0);
    WriteRecord<solver_files::kPropertyRecord>(out, 0.0, Find(property_values, row.first_material),
                                               0.0, 0.0);
    // The third direction value becomes the integer field; the first two direction values and the
    // material's magnet value fill the others.
    if (row.kind == kMagnetKind) {
      const auto& direction = sheet.magnet_directions[magnet_cursor++];
      WriteRecord<solver_files::kRegionValues>(out, MagnetAxis(direction[2], r), direction[0],
                                               direction[1], 0.0,
                                               Find(magnet_values, row.first_material), 0.0);
    } else {
      WriteZeroRow(out);
    }
    // The fourth record of every row is zeros.
    WriteZeroRow(out);
    if (row.kind == kCoilKind) {
      WriteRecord<solver_files::kRegionValues>(out, 0, 0.0, 0.0, 0.0,
                                               sheet.coil_currents[coil_cursor++], 0.0);
    } else {
      WriteZeroRow(out);
    }
  }
  WriteRecord<solver_files::kRegionRecord>(out, 0, 0, 0, 0, 0, 0);
}

void WritePropertyTable(const AnalysisSheet& sheet, const MaterialState& materials) {
  OutputFile out(OpenOutput(kPropertyTableName), kPropertyTableName);
  WritePropertyTable(out, sheet, materials);
  out.Close();
}

}  // namespace sheet
