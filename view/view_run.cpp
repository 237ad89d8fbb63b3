#include "view/view_run.h"

#include <optional>

#include "common/replacing_output.h"
#include "view/field_query_run.h"
#include "view/mesh_pass.h"
#include "view/region_kinds.h"
#include "view/result_files.h"
#include "view/vtu_file.h"
#include "view/vtu_layout.h"

#if defined(SHEET_VIEW_PICTURES)
#include "view/picture.h"
#include "view/picture_layout.h"
#include "view/picture_tables.h"
#include "view/picture_text.h"
#include "view/plot_fill.h"
#endif

namespace sheet {
namespace {

std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

#if defined(SHEET_VIEW_PICTURES)
constexpr int kFluxLineCount = 20;

// The picture: its own passes over the inputs, step by step, and then the
// drawing, which is handed what they gathered. Held meanwhile: the node
// table, a magnitude per element, the plot's pixels and regions.
std::string WritePicture(const ViewOptions& options, const RegionTable& regions, bool results,
                         OutputFile& out) {
  const PictureLayout layout = PlanLayout(options.width, options.height, !results);

  // Model.msh's node block, and the results: the node table and the
  // magnitudes. The model is fitted into the plot by its nodes.
  MeshPass mesh;
  PictureTables tables = ReadNodeTable(mesh);
  if (results) ReadPictureResults(mesh, tables);
  const ModelTransform fit = FitModel(tables.x, tables.y, layout.plot_width, layout.plot_height);

  // The element block, filled into the plot: each element by its magnitude,
  // or, without results, by its region's kind in Ana.csv once all are in.
  PlotFill plot(layout.plot_width, layout.plot_height);
  mesh.ForEachElement([&](std::int64_t j, const MeshElement& element) {
    Point2 corners[4];
    tables.Corners(element, fit, corners);
    const std::uint32_t colour =
        results ? MagnitudePixel(tables.magnitudes[static_cast<std::size_t>(j)],
                                 tables.magnitudes_range)
                : 0;
    plot.Fill(corners, element.node_count, colour, element.region);
  });
  PictureContent content(layout, plot, regions);
  if (!results) content.legend = plot.ShadeRegions(regions);

  content.title = regions.present ? DisplayText(regions.title) : kMeshFileName;
  content.results = results;
  content.magnitudes = tables.magnitudes_range;
  content.element_without_result = tables.element_without_result;
  // The flux lines: the element block once more, read while they are drawn.
  const std::vector<double> levels =
      results ? ContourLevels(tables.values.low, tables.values.high, kFluxLineCount)
              : std::vector<double>();
  if (!levels.empty()) {
    content.flux_lines = [&](const FluxSegmentDraw& draw) {
      MeshPass again;
      again.ForEachNode([](std::int64_t, const MeshNode&) {});
      again.ForEachElement([&](std::int64_t, const MeshElement& element) {
        tables.TraceLevels(element, fit, levels, draw);
      });
    };
  }
  return DrawPicture(options, content, out);
}
#endif

}  // namespace

// A build without cairo draws nothing and needs no options.
std::string RunView([[maybe_unused]] const ViewOptions& options) {
  if (options.Querying()) return RunFieldQuery(options.query);
  const RegionTable regions = ReadRegionTable();
  const bool results = ResultsPresent();

  MeshPass mesh;
  const VtuLayout layout =
      PlanVtu(mesh.counts().node_count, mesh.counts().element_count, results, regions);
  VtuFile vtu(layout);
  mesh.ForEachNode([&](std::int64_t, const MeshNode& node) { vtu.AddPoint(node); });
  mesh.ForEachElement([&](std::int64_t, const MeshElement& element) {
    vtu.AddCell(element, regions.KindOf(element.region), regions.MaterialOf(element.region));
  });
  ResultCounts read;
  if (results) {
    vtu.StartResults();
    read = ReadResults(
        mesh.counts(), [&](std::uint64_t i, double value) { vtu.PlaceNodeValue(i, value); },
        [&](std::uint64_t j, const ElementResultRecord& element, double volume) {
          vtu.PlaceElementResult(j, element, volume);
        });
  }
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
  vtu.Commit();
  if (picture) picture->Commit();
  return summary;
}

}  // namespace sheet
