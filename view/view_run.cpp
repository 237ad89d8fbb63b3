/*
 * Runs sheetview once: a query returns early with its own output, and otherwise the region table
 * and the presence of results are read, the VTU layout is planned from the mesh counts, nodes and
 * then elements are streamed into the VtuFile, and any results are placed after them. The VTU is
 * completed, then the picture (in picture builds) is drawn to its own replacing output. Only then
 * are both committed, VTU first, so neither takes an earlier file's place until both are written.
 */
#include "view/view_run.h"

#include <optional>

#include "common/replacing_output.h"
#include "view/field_query_run.h"
#include "view/material_magnetism.h"
#include "view/mesh_pass.h"
#include "view/region_kinds.h"
#include "view/result_files.h"
#include "view/vtu_file.h"
#include "view/vtu_layout.h"

#if defined(SHEET_VIEW_PICTURES)
#include "view/picture_run.h"
#endif

namespace sheet {
namespace {

// Adds an "s" unless the count is exactly 1: 1 gives "1 node", and 0 or 3 give "0 nodes" and "3
// nodes".
std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

// A build without cairo draws nothing and needs no options.
std::string RunView([[maybe_unused]] const ViewOptions& options) {
  // A query reads and writes none of the files below, and its lines stand in place of the summary.
  if (options.Querying()) return RunFieldQuery(options.query);
  RegionTable regions = ReadRegionTable();
  const bool results = ResultsPresent();
#if defined(SHEET_VIEW_PICTURES)
  RequirePictureResults(options, results);
  // Prop.csv tells air from iron in the picture.
  if (options.picture) ReadMaterialMagnetism(regions);
#endif

  MeshPass mesh;
  // The layout comes from the counts alone, before any node is read, because every array's offset
  // in the file depends on them.
  const VtuLayout layout =
      PlanVtu(mesh.counts().node_count, mesh.counts().element_count, results, regions);
  VtuFile vtu(layout);
  // The index is unused: points go in mesh order, and VtuFile needs every node before the first
  // element.
  mesh.ForEachNode([&](std::int64_t, const MeshNode& node) { vtu.AddPoint(node); });
  mesh.ForEachElement([&](std::int64_t, const MeshElement& element) {
    vtu.AddCell(element, regions.KindOf(element.region), regions.MaterialOf(element.region));
  });
  ResultCounts read;
  if (results) {
    // Results are filled only after the whole mesh is in, so a result index never points past what
    // was read.
    vtu.StartResults();
    read = ReadResults(
        mesh.counts(), [&](std::uint64_t i, double value) { vtu.PlaceNodeValue(i, value); },
        [&](std::uint64_t j, const ElementResultRecord& element, double volume) {
          vtu.PlaceElementResult(j, element, volume);
        });
  }
  // Completing the VTU here does not yet replace an earlier Model.vtu; that waits for the picture
  // as well.
  vtu.Complete();

  std::string summary = std::string("wrote ") + kVtuFileName + " with " +
                        Counted(mesh.node_count(), "node") + " and " +
                        Counted(mesh.element_count(), "element");
  if (results) {
    summary += ", " + Counted(read.nodes, "node result") + " and " +
               Counted(read.elements, "element result");
  }
  std::optional<ReplacingOutput> picture;
#if defined(SHEET_VIEW_PICTURES)
  if (options.picture) {
    picture.emplace(options.picture_name);
    const std::string drawn = WritePicture(options, regions, results, picture->out());
    picture->Complete();
    summary += "; " + options.picture_name + " (" + drawn + ")";
  }
#endif
  // Committing only after both are complete means a failure while drawing leaves the earlier
  // Model.vtu in place.
  vtu.Commit();
  if (picture) picture->Commit();
  return summary;
}

}  // namespace sheet
