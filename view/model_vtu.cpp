/*
 * Sizes the VtuFile with PlanVtu from the counts, then fills it during the mesh pass with nodes
 * and drawn elements. With results, a pass over the result files places node values and element
 * results into it. The summary counts what was written and read.
 */
#include "view/model_vtu.h"

#include "view/mesh_pass.h"
#include "view/result_files.h"
#include "view/vtu_layout.h"

namespace sheet {
namespace {

std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::unique_ptr<VtuFile> WriteModelVtu(const RegionTable& regions, bool results,
                                       const SweepPointView* point, std::string& summary) {
  const MeshMotion* motion = point != nullptr ? point->motion : nullptr;
  // Without a point the folder is empty, so Model.vtu goes to the working directory; ReadResults
  // is given the same folder.
  const std::string folder = point != nullptr ? point->folder : std::string();
  const std::string name = folder + kVtuFileName;
  MeshPass mesh(motion);
  // At a sweep point only drawn elements become cells. Otherwise the mesh's own count is used, and
  // the summary shows a count below zero as 0.
  const std::int32_t cells = motion != nullptr ? motion->cell_count() : mesh.counts().element_count;
  const VtuLayout layout = PlanVtu(mesh.counts().node_count, cells, results, regions);
  auto vtu = std::make_unique<VtuFile>(layout, name);
  mesh.ForEachNode([&](std::int64_t, const MeshNode& node) { vtu->AddPoint(node); });
  mesh.ForEachElement([&](std::int64_t, const MeshElement& element) {
    vtu->AddCell(element, regions.KindOf(element.region), regions.MaterialOf(element.region));
  });
  ResultCounts read;
  if (results) {
    vtu->StartResults();
    read = ReadResults(
        mesh.counts(), [&](std::uint64_t i, double value) { vtu->PlaceNodeValue(i, value); },
        [&](std::uint64_t j, const ElementResultRecord& element, double volume) {
          // Results come by element position in Model.msh; at a sweep point that position is
          // mapped to its cell, and the band's elements (cell -1) get nothing.
          const std::int64_t cell = motion != nullptr ? motion->Cell(static_cast<std::int64_t>(j))
                                                      : static_cast<std::int64_t>(j);
          if (cell >= 0) vtu->PlaceElementResult(static_cast<std::uint64_t>(cell), element, volume);
        },
        folder);
  }
  vtu->Complete();

  summary = "wrote " + name + " with " + Counted(mesh.node_count(), "node") + " and " +
            Counted(cells > 0 ? cells : 0, "element");
  if (results) {
    summary += ", " + Counted(read.nodes, "node result") + " and " +
               Counted(read.elements, "element result");
  }
  return vtu;
}

}  // namespace sheet
