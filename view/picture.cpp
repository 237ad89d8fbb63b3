#include "view/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/fatal_exit.h"
#include "common/file_names.h"
#include "view/colour_maps.h"
#include "view/contours.h"
#include "view/mesh_pass.h"
#include "view/picture_layout.h"
#include "view/picture_text.h"
#include "view/region_raster.h"
#include "view/result_files.h"

namespace sheet {
namespace {

constexpr int kFluxLineCount = 20;
constexpr std::size_t kSegmentsPerStroke = 20000;  // keeps cairo's path small

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// ---- what is read --------------------------------------------------------

// The node table (x, y, value as floats) and the magnitude per element.
struct ModelTables {
  std::vector<float> nodes;
  std::vector<float> magnitudes;  // empty without results
  ValueRange x, y, values, magnitudes_range;
  bool element_without_result = false;

  Point2 Node(std::int32_t number) const {
    const std::size_t k = 3 * static_cast<std::size_t>(number - 1);
    return {nodes[k], nodes[k + 1]};
  }
  double Value(std::int32_t number) const {
    return nodes[3 * static_cast<std::size_t>(number - 1) + 2];
  }
};

// ---- drawing ------------------------------------------------------------

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void Text(cairo_t* cr, Point2 at, const std::string& text, double size, bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, at.x, at.y);
  cairo_show_text(cr, text.c_str());
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void Rectangle(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
}

void Line(cairo_t* cr, Point2 from, Point2 to) {
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
}

// ---- writing --------------------------------------------------------------

// Where cairo's bytes go: the output, with a failure kept to be thrown once
// cairo has returned (an exception must not cross cairo's C frames).
struct Sink {
  OutputFile* out;
  std::exception_ptr failure;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  if (sink->failure) return CAIRO_STATUS_WRITE_ERROR;
  try {
    sink->out->Write(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (...) {
    sink->failure = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void Require(cairo_status_t status, const Sink& sink, const std::string& name) {
  if (sink.failure) std::rethrow_exception(sink.failure);
  if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  if (status != CAIRO_STATUS_SUCCESS) {
    FatalExit({name, 0, 0, std::string("cannot draw: ") + cairo_status_to_string(status)});
  }
}

// ---- the parts of the picture ------------------------------------------

// The regions of the mesh, indexed from 1 in order of first appearance.
struct RegionIndex {
  std::unordered_map<std::int32_t, std::uint32_t> index_of;
  std::vector<std::int32_t> numbers{0};  // numbers[index]; 0 unused

  std::uint32_t Of(std::int32_t region) {
    const auto [where, added] =
        index_of.try_emplace(region, static_cast<std::uint32_t>(numbers.size()));
    if (added) numbers.push_back(region);
    return where->second;
  }
};

// Shades so that touching regions of one kind differ: in order of region
// number, each takes the first shade that no touching region of its kind has.
std::vector<std::uint32_t> RegionColours(const RegionIndex& index, const RegionTable& regions,
                                         const RegionRaster& raster, std::vector<Rgb>& swatches) {
  const std::size_t count = index.numbers.size();
  std::vector<std::vector<std::uint32_t>> touching(count);
  for (const auto& [a, b] : raster.TouchingRegions()) {
    touching[a].push_back(b);
    touching[b].push_back(a);
  }
  std::vector<std::uint32_t> order;
  for (std::uint32_t k = 1; k < count; ++k) order.push_back(k);
  std::sort(order.begin(), order.end(),
            [&](auto a, auto b) { return index.numbers[a] < index.numbers[b]; });
  std::vector<int> shade(count, -1);
  swatches.assign(count, Rgb{});
  std::vector<std::uint32_t> colours(count, 0);
  for (const std::uint32_t k : order) {
    const KindCode kind = regions.KindOf(index.numbers[k]);
    std::vector<int> taken;
    for (const std::uint32_t other : touching[k]) {
      if (shade[other] >= 0 && regions.KindOf(index.numbers[other]) == kind) {
        taken.push_back(shade[other]);
      }
    }
    int s = 0;
    while (std::find(taken.begin(), taken.end(), s) != taken.end()) ++s;
    shade[k] = s;
    swatches[k] = KindColour(kind, s);
    colours[k] = Pixel(swatches[k]);
  }
  return colours;
}

void DrawLegend(cairo_t* cr, const PictureLayout& l, const RegionTable& regions,
                const RegionIndex& index, const std::vector<Rgb>& swatches) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t k = 1; k < index.numbers.size(); ++k) order.push_back(k);
  std::sort(order.begin(), order.end(),
            [&](auto a, auto b) { return index.numbers[a] < index.numbers[b]; });
  const LegendPlan plan = PlanLegend(l, order.size());
  for (std::size_t n = 0; n < plan.rows.size(); ++n) {
    const LegendRow& row = plan.rows[n];
    SetColour(cr, swatches[order[n]]);
    Rectangle(cr, row.swatch);
    cairo_fill_preserve(cr);
    SetColour(cr, kTextColour);
    cairo_set_line_width(cr, 1.0 * l.unit);
    cairo_stroke(cr);
    Text(cr, row.label, LegendLine(regions, index.numbers[order[n]]), l.text_size);
  }
  if (plan.left_out > 0) {
    SetColour(cr, kTextColour);
    Text(cr, plan.left_out_label, "and " + std::to_string(plan.left_out) + " more regions",
         l.text_size);
  }
}

void DrawColourBar(cairo_t* cr, const PictureLayout& l, const ModelTables& t) {
  const ColourBarPlan plan = PlanColourBar(l, t.magnitudes_range, t.element_without_result);
  SetColour(cr, kTextColour);
  Text(cr, plan.heading, "B magnitude", l.text_size, true);
  for (int k = 0; k < kColourBarStrips; ++k) {
    const ColourBarStrip strip = StripOf(plan, k);
    SetColour(cr, Viridis(strip.fraction));
    Rectangle(cr, strip.box);
    cairo_fill(cr);
  }
  SetColour(cr, kTextColour);
  cairo_set_line_width(cr, 1.0 * l.unit);
  Rectangle(cr, plan.bar);
  cairo_stroke(cr);
  if (plan.ticks.empty()) Text(cr, plan.empty_note, "no element results", l.text_size);
  const double right = plan.bar.x + plan.bar.width;
  for (const ColourBarTick& tick : plan.ticks) {
    Line(cr, {right, tick.y}, {plan.tick_end, tick.y});
    cairo_stroke(cr);
    Text(cr, tick.label, TickLabel(tick.value), l.text_size);
  }
  if (plan.no_result_key) {
    SetColour(cr, kNoResultColour);
    Rectangle(cr, plan.no_result_swatch);
    cairo_fill(cr);
    SetColour(cr, kTextColour);
    Text(cr, plan.no_result_label, "no result", l.text_size);
  }
  cairo_set_line_width(cr, 1.5 * l.unit);
  Line(cr, plan.flux_key_from, plan.flux_key_to);
  cairo_stroke(cr);
  Text(cr, plan.flux_key_label, "flux lines", l.text_size);
}

// The flux lines: a second pass over Model.msh, every element traced.
void DrawFluxLines(cairo_t* cr, const PictureLayout& l, const ModelTables& t,
                   const ModelTransform& fit) {
  const std::vector<double> levels = ContourLevels(t.values.low, t.values.high, kFluxLineCount);
  if (levels.empty()) return;
  cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.85);
  cairo_set_line_width(cr, 1.1 * l.unit);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  std::size_t segments = 0;
  auto emit = [&](const Point2& a, const Point2& b) {
    // A node whose coordinates are out of the float range has none.
    if (!std::isfinite(a.x + a.y + b.x + b.y)) return;
    cairo_move_to(cr, l.plot_x + a.x, l.plot_y + a.y);
    cairo_line_to(cr, l.plot_x + b.x, l.plot_y + b.y);
    if (++segments % kSegmentsPerStroke == 0) cairo_stroke(cr);
  };
  MeshPass mesh;
  mesh.ForEachNode([](std::int64_t, const MeshNode&) {});
  mesh.ForEachElement([&](std::int64_t, const MeshElement& e) {
    Point2 p[4];
    double v[4];
    for (int k = 0; k < e.node_count; ++k) {
      p[k] = fit(t.Node(e.nodes[k]));
      v[k] = t.Value(e.nodes[k]);
    }
    ContourTriangle(p, v, levels, emit);
    if (e.node_count == 4) {
      const Point2 q[3] = {p[0], p[2], p[3]};
      const double w[3] = {v[0], v[2], v[3]};
      ContourTriangle(q, w, levels, emit);
    }
  });
  cairo_stroke(cr);
}

void DrawBoundaries(cairo_t* cr, const PictureLayout& l, const RegionRaster& raster, bool results) {
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_set_line_width(cr, (results ? 1.0 : 1.6) * l.unit);
  // Butt caps: a round cap on each of many short pieces costs much more
  // than the piece itself.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  std::size_t segments = 0;
  raster.TraceBoundaries([&](const Point2& a, const Point2& b) {
    cairo_move_to(cr, l.plot_x + a.x, l.plot_y + a.y);
    cairo_line_to(cr, l.plot_x + b.x, l.plot_y + b.y);
    if (++segments % kSegmentsPerStroke == 0) cairo_stroke(cr);
  });
  cairo_stroke(cr);
}

// The model's tables from the mesh's node block and the results.
ModelTables ReadTables(MeshPass& mesh, bool results) {
  ModelTables t;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  t.nodes.assign(3 * static_cast<std::size_t>(mesh.node_count()), nan);
  mesh.ForEachNode([&](std::int64_t i, const MeshNode& node) {
    t.nodes[3 * i] = static_cast<float>(node.x);
    t.nodes[3 * i + 1] = static_cast<float>(node.y);
    if (std::isfinite(node.x) && std::isfinite(node.y)) {
      t.x.Take(node.x);
      t.y.Take(node.y);
    }
  });
  if (!results) return t;
  t.magnitudes.assign(static_cast<std::size_t>(mesh.element_count()), nan);
  ReadResults(
      mesh.counts(),
      [&](std::uint64_t i, double value) { t.nodes[3 * i + 2] = static_cast<float>(value); },
      [&](std::uint64_t j, const ElementResultRecord& element, double) {
        t.magnitudes[j] = static_cast<float>(ResultMagnitude(element));
      });
  for (std::size_t i = 0; i < t.nodes.size(); i += 3) t.values.Take(t.nodes[i + 2]);
  for (const float m : t.magnitudes) {
    t.magnitudes_range.Take(m);
    if (std::isnan(m)) t.element_without_result = true;
  }
  return t;
}

}  // namespace

std::string DrawPicture(const ViewOptions& options, const RegionTable& regions, bool results,
                        OutputFile& out) {
  const int width = options.width;
  const int height = options.height;
  const PictureLayout l = PlanLayout(width, height, !results);
  Sink sink{&out, nullptr};

  MeshPass mesh;
  ModelTables t = ReadTables(mesh, results);
  const ModelTransform fit = FitModel(t.x, t.y, l.plot_width, l.plot_height);

  // The element fill, and the region of every pixel.
  Surface fill(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.plot_width, l.plot_height),
               cairo_surface_destroy);
  Require(cairo_surface_status(fill.get()), sink, options.picture_name);
  cairo_surface_flush(fill.get());
  RegionRaster raster(l.plot_width, l.plot_height,
                      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(fill.get())),
                      cairo_image_surface_get_stride(fill.get()));
  RegionIndex index;
  mesh.ForEachElement([&](std::int64_t j, const MeshElement& e) {
    Point2 p[4];
    for (int k = 0; k < e.node_count; ++k) p[k] = fit(t.Node(e.nodes[k]));
    std::uint32_t colour = 0;
    if (results) {
      const double magnitude = t.magnitudes[static_cast<std::size_t>(j)];
      colour = std::isnan(magnitude) ? Pixel(kNoResultColour)
                                     : Pixel(Viridis(BarFraction(t.magnitudes_range, magnitude)));
    }
    raster.FillElement(p, e.node_count, colour, index.Of(e.region));
  });
  std::vector<Rgb> swatches;
  if (!results) raster.ColourByRegion(RegionColours(index, regions, raster, swatches));
  cairo_surface_mark_dirty(fill.get());

  Surface target(nullptr, cairo_surface_destroy);
  switch (options.format) {
    case PictureFormat::png:
      target.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
      break;
    case PictureFormat::svg:
      target.reset(cairo_svg_surface_create_for_stream(WriteToSink, &sink, width, height));
      break;
    case PictureFormat::pdf:
      target.reset(cairo_pdf_surface_create_for_stream(WriteToSink, &sink, width, height));
      break;
  }
  Require(cairo_surface_status(target.get()), sink, options.picture_name);
  Context context(cairo_create(target.get()), cairo_destroy);
  cairo_t* cr = context.get();

  SetColour(cr, kBackground);
  cairo_paint(cr);
  cairo_set_source_surface(cr, fill.get(), l.plot_x, l.plot_y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  if (results) DrawFluxLines(cr, l, t, fit);
  DrawBoundaries(cr, l, raster, results);

  const std::string title = regions.present ? DisplayText(regions.title) : kMeshFileName;
  SetColour(cr, kTextColour);
  Text(cr, l.title, title, l.title_size, true);
  const std::string what = results ? "B magnitude and flux lines" : "regions by kind";
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, l.text_size);
  Text(cr, {l.subject_right - TextWidth(cr, what), l.title.y}, what, l.text_size);
  if (results) {
    DrawColourBar(cr, l, t);
  } else {
    DrawLegend(cr, l, regions, index, swatches);
  }
  Require(cairo_status(cr), sink, options.picture_name);
  context.reset();

  if (options.format == PictureFormat::png) {
    Require(cairo_surface_write_to_png_stream(target.get(), WriteToSink, &sink), sink,
            options.picture_name);
  } else {
    cairo_surface_finish(target.get());
    Require(cairo_surface_status(target.get()), sink, options.picture_name);
  }
  const char* format = options.format == PictureFormat::png   ? "PNG"
                       : options.format == PictureFormat::svg ? "SVG"
                                                              : "PDF";
  return std::to_string(width) + "x" + std::to_string(height) + " " + format;
}

}  // namespace sheet
