/*
 * Reads Prop.csv once and classes each material named by a region row as air, iron or unknown from
 * the last point of its curve. The first row for each named material is read in full and every
 * other row is skipped. The second overload opens the sheet only when there are regions and the
 * file exists.
 */
#include "view/material_magnetism.h"

#include <cmath>

#include "common/file_open.h"
#include "common/line_buffer.h"
#include "common/text_source.h"
#include "formats/file_names.h"
#include "formats/material_sheet.h"

namespace sheet {

std::unordered_map<std::int32_t, Magnetism> ReadMaterialMagnetism(TextReader& prop,
                                                                  const RegionTable& regions) {
  // Each material named, and whether the first row that names it is HYST,
  // whose point lines may carry further fields.
  std::unordered_map<std::int32_t, bool> named;
  for (const RegionRow& row : regions.rows) {
    for (const std::int32_t m : {row.first_material, row.second_material}) {
      // try_emplace keeps the kind from the first row that names the material, so a later row
      // naming it again changes nothing.
      named.try_emplace(m, row.kind == kHysteresisKind);
    }
  }
  std::unordered_map<std::int32_t, Magnetism> found;
  const std::int32_t row_count = ReadMaterialRowCount(prop);
  LineBuffer line;
  // Stops as soon as every named material has its class, so later rows are not read; a named
  // material without a row stays out of the map.
  for (std::int32_t r = 0; r < row_count && found.size() < named.size(); ++r) {
    const std::int32_t m = ReadMaterialRowNumber(prop, r, row_count);
    const auto wanted = named.find(m);
    if (wanted == named.end() || found.contains(m)) {
      SkipMaterialRow(prop, line, r, m);
      continue;
    }
    const std::int32_t n = ReadUsedRowHead(prop, line, m);
    MaterialPoint last;
    for (std::int64_t p = 1; p <= n; ++p) {
      last = ReadMaterialPoint(prop, line, m, p, n, wanted->second);
    }
    Magnetism magnetism = Magnetism::unknown;
    // With two points, a last point of (1000, 1.2566e-3) gives 1.2566e-3 / 1000 / mu_0 ≈ 1.0000,
    // which is air; (1000, 1.2566e-2) gives about 10, which is iron.
    if (n > 2) {
      magnetism = Magnetism::iron;
    } else if (n == 2 && last.first != 0) {
      const double relative = last.second / last.first / kVacuumPermeability;
      magnetism = std::abs(relative - 1.0) <= 1e-3 ? Magnetism::air : Magnetism::iron;
    }
    found[m] = magnetism;
  }
  return found;
}

void ReadMaterialMagnetism(RegionTable& regions) {
  if (!regions.present || !FileExists(kMaterialSheetName)) return;
  TextReader prop = TextSource::File(kMaterialSheetName).Open();
  regions.materials = ReadMaterialMagnetism(prop, regions);
}

}  // namespace sheet
