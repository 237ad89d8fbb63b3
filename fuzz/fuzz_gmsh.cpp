// fuzz_gmsh: sheetmesh's conversion of a Gmsh mesh, from memory: the input
// bytes are the whole Gmsh file (ASCII or binary, MSH 4.1 or 2.2), read in
// pieces of a size taken from the input's length so that the ends of reads
// fall anywhere; Model.msh is written to memory.
//
// A failure is a RunFailure, which FailureOf catches; it must name the Gmsh
// file, and a place in it unless it concerns the mesh as a whole. A mesh that
// converts must give a Model.msh that sheetprep's own reading steps read to
// the end with the counts of its counts line, whose node numbers all lie
// within the node count, that uses every node, and whose elements all go
// counter-clockwise. The boundary is traced too, and every node that the
// report of holes and separate parts names lies where Model.msh puts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "common/line_buffer.h"
#include "common/output_file.h"
#include "common/text_reader.h"
#include "fem/planar_mesh.h"
#include "fem/shape_check.h"
#include "formats/file_names.h"
#include "formats/model_msh_reader.h"
#include "fuzz/expect.h"
#include "fuzz/input_parts.h"
#include "mesh/mesh_conversion.h"

namespace sheet::fuzz {
namespace {

constexpr const char* kGmshName = "mesh.msh";

// Model.msh read back as sheetprep reads it.
void CheckModelMsh(const std::string& model, const ConversionReport& report) {
  TextReader mesh(model, kMeshFileName);
  LineBuffer line;
  const MeshCounts counts = ReadMeshCounts(mesh, line);
  Expect(counts.node_count == static_cast<std::int32_t>(report.nodes) &&
             counts.element_count == static_cast<std::int32_t>(report.elements),
         "the counts line differs from the report");
  ReadLine(mesh, line);  // the rest of the counts line
  ReadLine(mesh, line);  // "Nodes"
  std::vector<PlanePoint> nodes;
  for (std::int32_t i = 1; i <= counts.node_count; ++i) {
    const MeshNode node = ReadMeshNode(mesh, i);
    nodes.push_back({node.x, node.y});
  }
  ReadLine(mesh, line);
  ReadLine(mesh, line);
  std::vector<bool> used(nodes.size(), false);
  for (std::int32_t j = 1; j <= counts.element_count; ++j) {
    const MeshElement element = ReadMeshElementHead(mesh, j);
    ReadMeshElementTail(mesh, j);
    Expect(element.region >= 1, "a region number below 1");
    ElementCorners corners;
    corners.count = element.node_count;
    for (int k = 0; k < element.node_count; ++k) {
      const std::int32_t number = element.nodes[k];
      Expect(number >= 1 && number <= counts.node_count, "a node number beyond the node count");
      used[static_cast<std::size_t>(number - 1)] = true;
      corners.x[k] = nodes[static_cast<std::size_t>(number - 1)].x;
      corners.y[k] = nodes[static_cast<std::size_t>(number - 1)].y;
    }
    const ShapeCheck check = CheckShape(corners);
    Expect(check.fault == ShapeFault::none && check.counter_clockwise,
           "an element that does not go counter-clockwise");
  }
  for (const bool is_used : used) Expect(is_used, "a node that no element uses");
  Expect(report.boundary_traced, "the boundary was not traced");
  for (const auto* places : {&report.holes, &report.separate_parts}) {
    for (const BoundaryPlace& place : *places) {
      Expect(place.node >= 1 && place.node <= nodes.size(), "a boundary node beyond the count");
      const PlanePoint& point = nodes[place.node - 1];
      Expect(point.x == place.x && point.y == place.y, "a boundary node out of its place");
    }
  }
}

}  // namespace
}  // namespace sheet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheet;
  const std::size_t largest_read = size % 3 == 0 ? InputSource::kUnknownSize : 1 + size % 61;
  GmshConversion conversion(GmshSource{fuzz::kGmshName, fuzz::AsText(data, size), largest_read},
                            1.0, true);
  std::string model;
  const auto failure = fuzz::FailureOf([&] {
    conversion.Check();
    OutputFile out(&model, kMeshFileName);
    const std::string header[3] = {"Gmsh mesh mesh.msh", "converted by sheetmesh", "fuzzing"};
    conversion.Write(out, header);
    out.Close();
  });
  if (failure) {
    fuzz::Expect(failure->file == fuzz::kGmshName, "the failure names another file");
    fuzz::Expect((failure->line >= 1 && failure->column >= 1) ||
                     (failure->line == 0 && failure->column == 0),
                 "the failure has a broken position");
    return 0;
  }
  fuzz::CheckModelMsh(model, conversion.report());
  return 0;
}
