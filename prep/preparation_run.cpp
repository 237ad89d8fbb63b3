#include "prep/preparation_run.h"

#include "formats/analysis_sheet.h"
#include "prep/bh_table.h"
#include "prep/control_data.h"
#include "prep/fixed_point.h"
#include "prep/fixed_solver_files.h"
#include "prep/node_element_files.h"
#include "prep/property_table.h"
#include "prep/run_state.h"

namespace sheet {

std::string RunPreparation() {
  AnalysisSheet sheet;
  MaterialState materials;
  // Stage 1: Ana.csv.
  ReadAnalysisSheet(sheet);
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
  return "wrote the solver files for " + std::to_string(sheet.rows.size()) + " region rows and " +
         std::to_string(sheet.material_list.size()) + " materials";
}

}  // namespace sheet
