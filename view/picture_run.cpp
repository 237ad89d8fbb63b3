#include "view/picture_run.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common/fatal_exit.h"
#include "common/format_number.h"
#include "formats/file_names.h"
#include "view/mesh_pass.h"
#include "view/picture.h"
#include "view/picture_layout.h"
#include "view/picture_marks.h"
#include "view/picture_tables.h"
#include "view/picture_text.h"
#include "view/plot_fill.h"

namespace sheet {
namespace {

// The room round the regions of --fit, of their box's larger side.
constexpr double kFitMargin = 0.05;

// Room round a box; a box of no extent (a point) gets a millimetre.
void AddMargin(ValueRange& x, ValueRange& y) {
  double room = kFitMargin * std::max(x.high - x.low, y.high - y.low);
  if (!(room > 0)) room = 1.0;
  x = {x.low - room, x.high + room};
  y = {y.low - room, y.high + room};
}

// Where a region's elements lie, in the mesh's unit: their box, their
// area and centroid, and the centre of the largest.
struct RegionExtent {
  ValueRange x, y;
  double area = 0.0;
  double moment_x = 0.0, moment_y = 0.0;
  double largest = -1.0;
  Point2 largest_centre;

  void Take(const PictureTables& tables, const MeshElement& element) {
    Point2 p[4];
    for (int k = 0; k < element.node_count; ++k) {
      p[k] = tables.Node(element.nodes[k]);
      if (!std::isfinite(p[k].x) || !std::isfinite(p[k].y)) return;
      x.Take(p[k].x);
      y.Take(p[k].y);
    }
    // As triangles from the first corner.
    double element_area = 0.0, mx = 0.0, my = 0.0;
    for (int k = 1; k + 1 < element.node_count; ++k) {
      const double a = std::abs((p[k].x - p[0].x) * (p[k + 1].y - p[0].y) -
                                (p[k + 1].x - p[0].x) * (p[k].y - p[0].y)) /
                       2;
      element_area += a;
      mx += a * (p[0].x + p[k].x + p[k + 1].x) / 3;
      my += a * (p[0].y + p[k].y + p[k + 1].y) / 3;
    }
    area += element_area;
    moment_x += mx;
    moment_y += my;
    if (element_area > largest && element_area > 0) {
      largest = element_area;
      largest_centre = {mx / element_area, my / element_area};
    }
  }
  Point2 Centroid() const {
    return area > 0 ? Point2{moment_x / area, moment_y / area} : largest_centre;
  }
};

// Whether an element's box (corners in pixels of the plot) meets the plot.
bool MeetsPlot(const Point2* p, int corners, const PictureLayout& layout) {
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int k = 1; k < corners; ++k) {
    x0 = std::min(x0, p[k].x);
    x1 = std::max(x1, p[k].x);
    y0 = std::min(y0, p[k].y);
    y1 = std::max(y1, p[k].y);
  }
  return x1 >= 0 && y1 >= 0 && x0 <= layout.plot_width && y0 <= layout.plot_height;
}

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
  AddMargin(x, y);
}

}  // namespace

void RequirePictureResults(const ViewOptions& options, bool results) {
  if (!options.picture || results) return;
  const char* needs = options.shown.NeedsResults();
  if (needs == nullptr) return;
  FatalExit({"", 0, 0,
             std::string(needs) + " needs the solver's result files (" + kNodeResultFileName +
                 ", ...), and there are none; without them the picture shows the regions"});
}

std::string WritePicture(const ViewOptions& options, const RegionTable& regions, bool results,
                         OutputFile& out) {
  const PictureShow show = Shown(options, results);
  const bool shows_results = show != PictureShow::regions;
  const PictureOptions& shown = options.shown;
  const PictureLayout planned = PlanLayout(options.width, options.height, !shows_results);
  PictureLayout layout = planned;

  // Model.msh's node block, and the results: the node table and the
  // magnitudes. The model is fitted into the plot by its nodes, or the
  // plot shows a window on it.
  MeshPass mesh;
  PictureTables tables = ReadNodeTable(mesh);
  if (results && (shows_results || shown.arrows > 0)) {
    ReadPictureResults(mesh, tables, shown.arrows > 0);
  }
  const ValueRange magnitudes =
      shown.range ? ValueRange{shown.range->low, shown.range->high} : tables.magnitudes_range;
  bool clipped = shown.window.has_value() || !shown.fit_regions.empty();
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
  // or its node values, or by its region's kind in Ana.csv once all are in;
  // with what the marks need on the way.
  const ValueColours potential =
      show == PictureShow::potential ? InterpolatedColours(tables.values) : ValueColours{};
  std::unique_ptr<PlotFill> plot;
  std::map<std::int32_t, RegionExtent> extents;
  ArrowGrid grid;
  std::vector<std::int64_t> arrow_elements;
  bool any_in_plot = false;
  const auto fill = [&](MeshPass& pass) {
    plot.reset();  // one plot's buffers at a time
    plot = std::make_unique<PlotFill>(layout.plot_width, layout.plot_height);
    extents.clear();
    RegionExtent* extent = nullptr;
    std::int32_t extent_region = 0;
    any_in_plot = false;
    if (shown.arrows > 0) {
      grid = PlanArrowGrid(layout.plot_width, layout.plot_height, shown.arrows);
      arrow_elements.assign(grid.size(), -1);
    }
    pass.ForEachElement([&](std::int64_t j, const MeshElement& element) {
      Point2 corners[4];
      tables.Corners(element, fit, corners);
      any_in_plot = any_in_plot || MeetsPlot(corners, element.node_count, layout);
      // Elements come region by region, mostly: one look-up per run of them.
      if (extent == nullptr || element.region != extent_region) {
        extent = &extents[element.region];
        extent_region = element.region;
      }
      extent->Take(tables, element);
      if (shown.arrows > 0) {
        grid.ForPointsIn(corners, element.node_count,
                         [&](std::size_t k) { arrow_elements[k] = j; });
      }
      if (show == PictureShow::potential) {
        double values[4];
        tables.Values(element, values);
        plot->FillInterpolated(corners, values, element.node_count, potential, element.region);
        return;
      }
      const std::uint32_t colour =
          show == PictureShow::flux
              ? MagnitudePixel(tables.magnitudes[static_cast<std::size_t>(j)], magnitudes)
              : 0;
      plot->Fill(corners, element.node_count, colour, element.region);
    });
  };
  fill(mesh);

  if (shown.window && !any_in_plot) {
    throw LateUsageError(
        "--window " + Shortest(shown.window->x0) + "," + Shortest(shown.window->y0) + "," +
        Shortest(shown.window->x1) + "," + Shortest(shown.window->y1) +
        " holds no element of the model, which spans x from " + Shortest(tables.x.low) + " to " +
        Shortest(tables.x.high) + " and y from " + Shortest(tables.y.low) + " to " +
        Shortest(tables.y.high) + " (mm)");
  }
  // Air round everything is framed out: the picture shows the rest, as
  // --fit would, from one more pass over the elements.
  if (!clipped) {
    const std::int32_t outer = plot->OuterRegion();
    if (outer != 0 && regions.DrawnKindOf(outer) == DrawnKind::air && extents.size() > 1) {
      ValueRange x, y;
      for (const auto& [region, extent] : extents) {
        if (region == outer) continue;
        x.Take(extent.x.low);
        x.Take(extent.x.high);
        y.Take(extent.y.low);
        y.Take(extent.y.high);
      }
      AddMargin(x, y);
      clipped = true;
      layout = planned;
      fit = FitWindow(x, y, layout);
      MeshPass again;
      again.ForEachNode([](std::int64_t, const MeshNode&) {});
      fill(again);
    }
  }
  PictureContent content(layout, *plot, regions);
  if (!shows_results) content.legend = plot->ShadeRegions(regions);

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
      content.bar_range = magnitudes;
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

  // The marks: B's arrows, as long as their |B| against the colour scale's
  // top (a cell's width at most); each magnet's direction; the labels.
  if (shown.arrows > 0) {
    const double top = magnitudes.empty() ? 0.0 : magnitudes.high;
    for (std::size_t k = 0; k < grid.size(); ++k) {
      if (arrow_elements[k] < 0) continue;
      const std::size_t j = static_cast<std::size_t>(arrow_elements[k]);
      const double bx = tables.vectors[2 * j], by = tables.vectors[2 * j + 1];
      const double share = top > 0 ? std::min(1.0, std::hypot(bx, by) / top) : 0.0;
      const PictureArrow arrow = ArrowThrough(grid.At(k), bx, by, 0.9 * grid.spacing * share);
      if (std::hypot(arrow.to.x - arrow.from.x, arrow.to.y - arrow.from.y) >= 2.0) {
        content.field_arrows.push_back(arrow);
      }
    }
  }
  for (const auto& [region, extent] : extents) {
    const RegionRow* row = regions.RowOf(region);
    const Point2 centre = fit(extent.Centroid());
    const bool inside = centre.x >= 0 && centre.y >= 0 && centre.x <= layout.plot_width &&
                        centre.y <= layout.plot_height;
    std::optional<PictureArrow> magnet;
    if (row != nullptr && regions.KindOf(region) == kMagnetKindCode && inside) {
      const Point2 d = regions.magnet_directions[static_cast<std::size_t>(region - 1)];
      const double side = std::sqrt(extent.area) * fit.scale;
      const double length = std::clamp(0.6 * side, 14.0 * layout.unit, 60.0 * layout.unit);
      const PictureArrow arrow = ArrowThrough(centre, d.x, d.y, length);
      if (arrow.from.x != arrow.to.x || arrow.from.y != arrow.to.y) {
        content.magnet_arrows.push_back(arrow);
        magnet = arrow;
      }
    }
    if (shown.labels) {
      // At the centroid when it lies in the region, else in its largest
      // element; a magnet's behind its arrow's tail, clear of the arrow.
      Point2 at = centre;
      if (magnet) {
        const double dx = magnet->from.x - magnet->to.x, dy = magnet->from.y - magnet->to.y;
        const double away = 0.9 * layout.text_size / std::hypot(dx, dy);
        at = {magnet->from.x + away * dx, magnet->from.y + away * dy};
      } else if (plot->RegionNumberAt(static_cast<int>(at.x), static_cast<int>(at.y)) != region) {
        at = fit(extent.largest_centre);
      }
      if (at.x < 0 || at.y < 0 || at.x > layout.plot_width || at.y > layout.plot_height) continue;
      std::string text = std::to_string(region);
      if (row != nullptr && row->kind.size() > kCoilKind.size()) {
        text += " " + DisplayText(row->name);
      }
      content.labels.push_back({at, std::move(text)});
    }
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
      shows_results ? ContourLevels(tables.values.low, tables.values.high, shown.LineCount())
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
