/*
 * Writes the solver's control file from the sheet and the first lines of Model.msh. The mesh
 * header is read and the first record written; then the counts line is read, and its derived
 * values are range-checked before the remaining records go out. The overload without arguments for
 * the files opens both of them and closes the control file. It returns the counts together with
 * the mesh reader, still open and positioned after the counts line, so that reading of the mesh
 * can go on from there.
 */
#include "prep/control_data.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "common/expect.h"
#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/record_template.h"
#include "formats/solver_files.h"

namespace sheet {
namespace {

// The control values that depend on the counts. They are worked out in 64
// bits and must each fit in the solver's 32-bit fields.
struct CountValues {
  long long nodes_plus_one = 0;       // N + 1
  long long elements_plus_one = 0;    // E + 1
  long long row_counts_plus_one = 0;  // the larger of R and P, plus 1
};

// Inclusive at both ends of the std::int32_t range.
bool FitsInt32(long long value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

constexpr const char* kBeyondRange = ", beyond the 32-bit range of the control file";

// Checked right after the counts are read, so that a failure points at the
// counts line. Of the values derived from one count, the one with the
// largest factor is the first to leave the range.
CountValues DeriveCountValues(TextReader& mesh, MeshCounts counts, std::int32_t region_row_count,
                              std::int32_t property_row_count) {
  CountValues values;
  // Widened before adding 1, so a count at the top of the 32-bit range does not overflow.
  values.nodes_plus_one = static_cast<long long>(counts.node_count) + 1;
  values.elements_plus_one = static_cast<long long>(counts.element_count) + 1;
  values.row_counts_plus_one =
      static_cast<long long>(std::max(region_row_count, property_row_count)) + 1;
  // 21474835 nodes give 100 x 21474836 = 2147483600, which fits; one node more gives 2147483700,
  // which is past 2147483647 and refused. Because 10 x (N + 1) is smaller, it needs no check of
  // its own.
  if (!FitsInt32(100 * values.nodes_plus_one)) {
    FailAt(mesh, "100 x (node count + 1) comes to " + std::to_string(100 * values.nodes_plus_one) +
                     kBeyondRange);
  }
  // 10 is the only factor applied to E + 1, so this check covers every use of that value.
  if (!FitsInt32(10 * values.elements_plus_one)) {
    FailAt(mesh, "10 x (element count + 1) comes to " +
                     std::to_string(10 * values.elements_plus_one) + kBeyondRange);
  }
  // This can leave the range only when the larger row count is the 32-bit maximum; on a tie,
  // Ana.csv is named.
  if (!FitsInt32(values.row_counts_plus_one)) {
    const bool region_rows_larger = region_row_count >= property_row_count;
    FatalExit({region_rows_larger ? kAnalysisSheetName : kMaterialSheetName, 0, 0,
               std::string(region_rows_larger ? "the region row count" : "the property row count") +
                   " + 1 comes to " + std::to_string(values.row_counts_plus_one) + kBeyondRange});
  }
  return values;
}

}  // namespace

MeshCounts WriteControlData(TextReader& mesh, OutputFile& control, const AnalysisSheet& sheet,
                            std::int32_t property_row_count, LineBuffer& line) {
  ReadMeshHeader(mesh, line);
  // The second field is 0 for a two-dimensional sheet and 1 otherwise.
  WriteRecord<solver_files::kControlRecord1>(control, 1, sheet.IsTwoDimensional() ? 0 : 1, 0);
  const MeshCounts counts = ReadMeshCountsLine(mesh);
  // Checked before record 2 is written and before the rest of the counts line is read, so a
  // failure points at the counts line.
  const CountValues values =
      DeriveCountValues(mesh, counts, sheet.region_row_count, property_row_count);
  // Consumes whatever follows the counts on their line, which leaves the reader at the next line.
  ExpectLine(mesh, line, "the rest of the counts line");

  WriteRecord<solver_files::kControlRecord2>(control, values.nodes_plus_one,
                                             values.elements_plus_one, 1, 1,
                                             values.row_counts_plus_one, 1000);
  WriteRecord<solver_files::kControlRecord3>(control, 10 * values.nodes_plus_one, 100,
                                             10 * values.elements_plus_one, 1);
  WriteRecord<solver_files::kControlRecord4>(control, 1, 1, 1, 1, 1, 1, 1);
  WriteRecord<solver_files::kControlRecord5>(control, 1, 0, 0, 0, 0, 0, 0);
  WriteRecord<solver_files::kControlRecord6>(control, 1, 1);
  WriteRecord<solver_files::kControlRecord7>(control, 100 * values.nodes_plus_one, 10);
  WriteRecord<solver_files::kControlRecord8>(control, 500, 1e-13, 1.2, 1, 1, 0.0);
  WriteRecord<solver_files::kControlRecord9>(control, 0, 0.0);
  WriteRecord<solver_files::kControlRecord10>(control, 20, 0.05, 0, 0.0);
  WriteRecord<solver_files::kControlRecord11>(control, 0, 1.0, 0, 0.0);
  WriteRecord<solver_files::kControlRecord12>(control, 0.0);
  return counts;
}

OpenMesh WriteControlData(const AnalysisSheet& sheet, std::int32_t property_row_count,
                          LineBuffer& line) {
  OutputFile control(OpenOutput(kControlDataName), kControlDataName);
  OpenMesh mesh;
  // Held by pointer in OpenMesh, the reader stays open after this function returns, unlike the
  // control file.
  mesh.reader = std::make_unique<TextReader>(OpenInput(kMeshFileName), kMeshFileName);
  mesh.counts = WriteControlData(*mesh.reader, control, sheet, property_row_count, line);
  control.Close();
  return mesh;
}

}  // namespace sheet
