#include "prep/node_element_files.h"

#include <cstdint>

#include "common/expect.h"
#include "common/output_file.h"
#include "common/record_template.h"
#include "formats/model_msh_reader.h"
#include "formats/solver_files.h"

namespace sheet {
namespace {

// The solver's unit of length is 1000 of the mesh's.
constexpr double kMeshUnitsPerSolverUnit = 1000.0;

// The bounding box of the raw node coordinates. The first node sets all four
// bounds; after it a bound moves only for a value strictly beyond it.
class NodeBoundingBox {
 public:
  void Take(const MeshNode& node) {
    if (!has_node_) {
      x_min_ = x_max_ = node.x;
      y_min_ = y_max_ = node.y;
      has_node_ = true;
      return;
    }
    if (node.x < x_min_) x_min_ = node.x;
    if (node.x > x_max_) x_max_ = node.x;
    if (node.y < y_min_) y_min_ = node.y;
    if (node.y > y_max_) y_max_ = node.y;
  }

  ModelCentre Centre() const { return {(x_max_ + x_min_) * 0.5, (y_max_ + y_min_) * 0.5}; }

 private:
  double x_min_ = 0.0;
  double x_max_ = 0.0;
  double y_min_ = 0.0;
  double y_max_ = 0.0;
  bool has_node_ = false;
};

// Stage 5: from the line before the node block to the last node.
ModelCentre WriteNodeRecords(TextReader& mesh, std::int32_t node_count, OutputFile& out,
                             LineBuffer& line) {
  ExpectLine(mesh, line, "the line before the node block");
  NodeBoundingBox box;
  for (std::int64_t i = 1; i <= node_count; ++i) {
    const MeshNode node = ReadMeshNode(mesh, i);
    WriteRecord<solver_files::kNodeRecord>(out, static_cast<long long>(i),
                                           node.x / kMeshUnitsPerSolverUnit,
                                           node.y / kMeshUnitsPerSolverUnit, 0.0);
    box.Take(node);
  }
  WriteRecord<solver_files::kNodeEndRecord>(out, 0, 0, 0.0, 0.0, 0.0);
  return box.Centre();
}

// Stage 6: from the two lines before the element block to the last element.
void WriteElementRecords(TextReader& mesh, std::int32_t element_count, OutputFile& out,
                         LineBuffer& line) {
  ExpectLine(mesh, line, "the first of the two lines before the element block");
  ExpectLine(mesh, line, "the second of the two lines before the element block");
  for (std::int64_t j = 1; j <= element_count; ++j) {
    const MeshElement element = ReadMeshElementHead(mesh, j);
    WriteRecord<solver_files::kElementRecord>(out, static_cast<long long>(j), element.type,
                                              element.region);
    ReadMeshElementTail(mesh, j);
    if (element.type == kTriangleType) {
      WriteRecord<solver_files::kTriangleNodes>(out, element.nodes[0], element.nodes[1],
                                                element.nodes[2]);
    } else {
      WriteRecord<solver_files::kQuadrilateralNodes>(out, element.nodes[0], element.nodes[1],
                                                     element.nodes[2], element.nodes[3]);
    }
  }
  WriteRecord<solver_files::kElementEndRecord>(out);
}

}  // namespace

ModelCentre WriteNodeAndElementFiles(OpenMesh& mesh, const OutputTarget& node_file,
                                     const OutputTarget& element_file, LineBuffer& line) {
  ModelCentre centre;
  {
    OutputFile nodes = node_file.Open();
    centre = WriteNodeRecords(*mesh.reader, mesh.counts.node_count, nodes, line);
    nodes.Close();
  }
  OutputFile elements = element_file.Open();
  WriteElementRecords(*mesh.reader, mesh.counts.element_count, elements, line);
  mesh.reader.reset();  // Model.msh is closed before t-felm-data.txt
  elements.Close();
  return centre;
}

ModelCentre WriteNodeAndElementFiles(OpenMesh& mesh, LineBuffer& line) {
  return WriteNodeAndElementFiles(mesh, OutputTarget::File(kNodeDataName),
                                  OutputTarget::File(kElementDataName), line);
}

}  // namespace sheet
