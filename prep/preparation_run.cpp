#include "prep/preparation_run.h"

#include "common/program_options.h"
#include "formats/analysis_sheet.h"
#include "prep/bh_table.h"
#include "prep/control_data.h"
#include "prep/fixed_point.h"
#include "prep/fixed_solver_files.h"
#include "prep/model_check.h"
#include "prep/node_element_files.h"
#include "prep/property_table.h"
#include "prep/run_state.h"

namespace sheet {
namespace {

constexpr const char* kProgramName = "sheetprep";

}  // namespace

std::string RunPreparation(bool warn) {
  AnalysisSheet sheet;
  MaterialState materials;
  // Stage 1: Ana.csv.
  ReadAnalysisSheet(sheet, /*keep_places=*/warn);
  // Stage 2: the five fixed files.
  WriteFixedSolverFiles(sheet);
  // Stage 3: bh-table-data.txt from Prop.csv.
  WriteBhTable(sheet, materials);
  // Stages 4 to 6, the first pass over Model.msh, which stays open from the
  // control data to the element records: t-cntl-data.txt, t-node-data.txt,
  // t-felm-data.txt.
  LineBuffer line;
  OpenMesh mesh = WriteControlData(sheet, materials.property_row_count, line);
  const ModelCentre centre = WriteNodeAndElementFiles(mesh, line);
  // Stage 7: t-prop-data.txt.
  WritePropertyTable(sheet, materials);
  // Stage 8: the second pass over Model.msh, t-fixc-data.txt.
  WriteFixedPointData(sheet, centre);
  if (warn) {
    for (const FailureReason& warning : FindModelWarnings(sheet, materials)) {
      PrintProgramLine(kProgramName, "warning: " + DescribeFailure(warning));
    }
  }
  return "wrote the solver files for " + std::to_string(sheet.rows.size()) + " region rows and " +
         std::to_string(sheet.material_list.size()) + " materials";
}

int RunModelCheck() {
  const std::vector<FailureReason> problems = CheckModel();
  for (const FailureReason& problem : problems) {
    PrintProgramLine(kProgramName, DescribeFailure(problem));
  }
  return problems.empty() ? 0 : 1;
}

}  // namespace sheet
