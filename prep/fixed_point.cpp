/*
 * Finds the mesh node farthest from the model centre and writes t-fixc-data.txt around it. The
 * three-argument WriteFixedPointData passes the node position from SelectFixedNode to the record
 * writer. A two-dimensional sheet gets a record naming that node followed by an end record; any
 * other sheet gets one record whose fields are all zero.
 */
#include "prep/fixed_point.h"

#include <cmath>

#include "common/expect.h"
#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/line_buffer.h"
#include "common/record_template.h"
#include "formats/file_names.h"
#include "formats/model_msh_reader.h"
#include "formats/solver_files.h"

namespace sheet {

std::int64_t SelectFixedNode(TextReader& mesh, const AnalysisSheet& sheet, ModelCentre centre) {
  LineBuffer line;
  const MeshCounts counts = ReadMeshCounts(mesh, line);
  // After ReadMeshCounts, these two reads skip the rest of the counts line and the line before the
  // node block, so the first ReadMeshNode starts at node 1.
  ExpectLine(mesh, line, "the rest of the counts line");
  ExpectLine(mesh, line, "the line before the node block");
  std::int64_t farthest = 0;
  double largest = 0.0;
  for (std::int64_t i = 1; i <= counts.node_count; ++i) {
    const MeshNode node = ReadMeshNode(mesh, i);
    // Squares as products: exact in every build, so that builds agree on ties.
    const double dx = node.x - centre.x;
    const double dy = node.y - centre.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // i == 1 takes the first node even at distance 0; after that only a strictly larger distance
    // replaces it, so distances 3, 5, 5 give node 2.
    if (i == 1 || distance > largest) {
      farthest = i;
      largest = distance;
    }
  }
  // farthest stays 0 only when the loop never runs (node count 0 or less); a model that is not
  // two-dimensional passes 0 on, and its record does not use the node.
  if (sheet.IsTwoDimensional() && farthest == 0) {
    FatalExit({mesh.name(), 0, 0, "the mesh has no node to fix for a two-dimensional model"});
  }
  return farthest;
}

void WriteFixedPointData(OutputFile& out, const AnalysisSheet& sheet, std::int64_t fixed_node) {
  if (sheet.IsTwoDimensional()) {
    WriteRecord<solver_files::kFixedPointTwoDimensional>(
        out, 0, 0, 0.0, 0.0, 0, 0, 0.0, static_cast<long long>(fixed_node), 0.0, 0.0, 0, 0.0);
    WriteRecord<solver_files::kFixedPointEnd>(out, 0, 0.0, 0.0, 0, 0.0);
  } else {
    WriteRecord<solver_files::kFixedPointOther>(out, 0, 0, 0.0, 0.0, 0, 0, 0.0, 0, 0.0, 0.0, 0,
                                                0.0);
  }
}

void WriteFixedPointData(const AnalysisSheet& sheet, ModelCentre centre) {
  std::int64_t fixed_node = 0;
  {
    // The inner scope closes Model.msh before t-fixc-data.txt is opened.
    TextReader mesh(OpenInput(kMeshFileName), kMeshFileName);
    fixed_node = SelectFixedNode(mesh, sheet, centre);
  }
  OutputFile out(OpenOutput(kFixedPointName), kFixedPointName);
  WriteFixedPointData(out, sheet, fixed_node);
  out.Close();
}

}  // namespace sheet
