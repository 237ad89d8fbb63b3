#include "view/picture_run.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/fatal_exit.h"
#include "formats/file_names.h"
#include "view/mesh_pass.h"
#include "view/picture.h"
#include "view/picture_layout.h"
#include "view/picture_tables.h"
#include "view/picture_text.h"
#include "view/plot_fill.h"

namespace sheet {
namespace {

constexpr int kFluxLineCount = 20;
// The room round the regions of --fit, of their box's larger side.
constexpr double kFitMargin = 0.05;

PictureShow Shown(const ViewOptions& options, bool results) {
  if (options.shown.show != PictureShow::automatic) return options.shown.show;
  return results ? PictureShow::flux : PictureShow::regions;
}

// The box round the elements of the regions of --fit, with its margin: a
// pass over Model.msh of its own. A region without an element ends the run.
void FitRegionsBox(const std::vector<std::int32_t>& fit, const PictureTables& tables, ValueRange& x,
                   ValueRange& y) {
  std::vector<bool> found(fit.size(), false);
  MeshPass mesh;
  mesh.ForEachNode([](std::int64_t, const MeshNode&) {});
  mesh.ForEachElement([&](std::int64_t, const MeshElement& element) {
    const auto at = std::lower_bound(fit.begin(), fit.end(), element.region);
    if (at == fit.end() || *at != element.region) return;
    found[static_cast<std::size_t>(at - fit.begin())] = true;
    for (int k = 0; k < element.node_count; ++k) {
      const Point2 p = tables.Node(element.nodes[k]);
      if (std::isfinite(p.x) && std::isfinite(p.y)) {
        x.Take(p.x);
        y.Take(p.y);
      }
    }
  });
  for (std::size_t k = 0; k < fit.size(); ++k) {
    if (!found[k]) {
      FatalExit({kMeshFileName, 0, 0,
                 "no element is in region " + std::to_string(fit[k]) + ", which --fit names"});
    }
  }
  // Room round the box; a box of no extent (a point) gets a millimetre.
  double room = kFitMargin * std::max(x.high - x.low, y.high - y.low);
  if (!(room > 0)) room = 1.0;
  x = {x.low - room, x.high + room};
  y = {y.low - room, y.high + room};
}

}  // namespace

void RequirePictureResults(const ViewOptions& options, bool results) {
  if (!options.picture || results) return;
  const PictureShow show = options.shown.show;
  if (show != PictureShow::flux && show != PictureShow::potential) return;
  FatalExit({"", 0, 0,
             std::string("--show ") + (show == PictureShow::flux ? "flux" : "potential") +
                 " needs the solver's result files (" + kNodeResultFileName +
                 ", ...), and "
                 "there are none; without them the picture shows the regions"});
}

std::string WritePicture(const ViewOptions& options, const RegionTable& regions, bool results,
                         OutputFile& out) {
  const PictureShow show = Shown(options, results);
  const bool shows_results = show != PictureShow::regions;
  PictureLayout layout = PlanLayout(options.width, options.height, !shows_results);

  // Model.msh's node block, and the results: the node table and the
  // magnitudes. The model is fitted into the plot by its nodes, or the
  // plot shows a window on it.
  MeshPass mesh;
  PictureTables tables = ReadNodeTable(mesh);
  if (shows_results) ReadPictureResults(mesh, tables);
  const PictureOptions& shown = options.shown;
  const bool clipped = shown.window.has_value() || !shown.fit_regions.empty();
  ModelTransform fit;
  if (clipped) {
    ValueRange x, y;
    if (shown.window) {
      x = {shown.window->x0, shown.window->x1};
      y = {shown.window->y0, shown.window->y1};
    } else {
      FitRegionsBox(shown.fit_regions, tables, x, y);
    }
    fit = FitWindow(x, y, layout);
  } else {
    fit = FitModel(tables.x, tables.y, layout.plot_width, layout.plot_height);
  }

  // The element block, filled into the plot: each element by its magnitude
  // or its node values, or by its region's kind in Ana.csv once all are in.
  PlotFill plot(layout.plot_width, layout.plot_height);
  const ValueColours potential =
      show == PictureShow::potential ? InterpolatedColours(tables.values) : ValueColours{};
  mesh.ForEachElement([&](std::int64_t j, const MeshElement& element) {
    Point2 corners[4];
    tables.Corners(element, fit, corners);
    if (show == PictureShow::potential) {
      double values[4];
      tables.Values(element, values);
      plot.FillInterpolated(corners, values, element.node_count, potential, element.region);
      return;
    }
    const std::uint32_t colour =
        show == PictureShow::flux ? MagnitudePixel(tables.magnitudes[static_cast<std::size_t>(j)],
                                                   tables.magnitudes_range)
                                  : 0;
    plot.Fill(corners, element.node_count, colour, element.region);
  });
  PictureContent content(layout, plot, regions);
  if (!shows_results) content.legend = plot.ShadeRegions(regions);

  content.title = regions.present ? DisplayText(regions.title) : kMeshFileName;
  content.results = shows_results;
  content.clipped = clipped;
  switch (show) {
    case PictureShow::automatic:
    case PictureShow::regions:
      content.subject = "regions by kind";
      break;
    case PictureShow::flux:
      content.subject = "flux density |B| and flux lines";
      content.bar_heading = "|B| (T)";
      content.bar_range = tables.magnitudes_range;
      content.without_result = tables.element_without_result;
      content.lines_key = "flux lines";
      break;
    case PictureShow::potential:
      // The files do not say whether the model is planar (A in Wb/m) or
      // axisymmetric (2 pi r A in Wb).
      content.subject = "potential and its contour lines";
      content.bar_heading = "potential (Wb/m or Wb)";
      content.bar_range = tables.values;
      content.without_result = tables.node_without_result;
      content.lines_key = "contour lines";
      break;
  }

  // The scale bar under the model as drawn, or under the window.
  const Point2 low = fit({tables.x.low, tables.y.low});
  const Point2 high = fit({tables.x.high, tables.y.high});
  const bool drawn = !clipped && !tables.x.empty() && !tables.y.empty();
  content.scale_bar = PlanScaleBar(layout, fit.scale, layout.plot_x + (drawn ? low.x : 0.0),
                                   layout.plot_x + (drawn ? high.x : layout.plot_width),
                                   layout.plot_y + (drawn ? low.y : layout.plot_height));

  // The level lines: the element block once more, read while they are drawn.
  const std::vector<double> levels =
      shows_results ? ContourLevels(tables.values.low, tables.values.high, kFluxLineCount)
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

}  // namespace sheet
