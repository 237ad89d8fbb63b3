/*
 * Writes five small solver files with fixed contents, each through WriteOneFile, which opens the
 * named output, lets a callable write its records and closes it before the next file is opened.
 * Only the dimension file depends on the sheet: its flag is 0 for a two-dimensional model and 1
 * otherwise.
 */
#include "prep/fixed_solver_files.h"

#include "common/file_open.h"
#include "common/record_template.h"
#include "formats/file_names.h"
#include "formats/solver_files.h"

namespace sheet {
namespace {

template <typename Write>
void WriteOneFile(const char* name, const Write& write) {
  OutputFile out(OpenOutput(name), name);
  write(out);
  out.Close();
}

void WriteDimensionData(OutputFile& out, const AnalysisSheet& sheet) {
  WriteRecord<solver_files::kDimensionRecord>(out, sheet.IsTwoDimensional() ? 0 : 1);
}

void WriteCurrentData(OutputFile& out) {
  WriteRecord<solver_files::kCurrentRecord>(out, 0, 0, 0, 0, 0);
}

void WriteBelmData(OutputFile& out) { WriteRecord<solver_files::kThreeIntegers>(out, 0, 0, 0); }

void WriteCelmData(OutputFile& out) { WriteRecord<solver_files::kThreeIntegers>(out, 0, 0, 0); }

// Two three-integer records, 1 1 0 and then 0 0 0, enclose an axes record that takes no arguments.
void WriteLcsData(OutputFile& out) {
  WriteRecord<solver_files::kThreeIntegers>(out, 1, 1, 0);
  WriteRecord<solver_files::kLcsAxes>(out);
  WriteRecord<solver_files::kThreeIntegers>(out, 0, 0, 0);
}

}  // namespace

void WriteFixedSolverFiles(const AnalysisSheet& sheet) {
  WriteOneFile(kDimensionDataName, [&](OutputFile& out) { WriteDimensionData(out, sheet); });
  WriteOneFile(kCurrentDataName, WriteCurrentData);
  WriteOneFile(kBelmDataName, WriteBelmData);
  WriteOneFile(kCelmDataName, WriteCelmData);
  WriteOneFile(kLcsDataName, WriteLcsData);
}

}  // namespace sheet
