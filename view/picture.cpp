#include "view/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/fatal_exit.h"
#include "formats/file_names.h"
#include "view/colour_maps.h"
#include "view/contours.h"
#include "view/mesh_pass.h"
#include "view/region_raster.h"
#include "view/result_files.h"

namespace sheet {
namespace {

constexpr int kFluxLineCount = 20;
constexpr std::size_t kSegmentsPerStroke = 20000;  // keeps cairo's path small

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// ---- what is read --------------------------------------------------------

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void Take(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool empty() const { return low > high; }
};

// The node table (x, y, value as floats) and the magnitude per element.
struct ModelTables {
  std::vector<float> nodes;
  std::vector<float> magnitudes;  // empty without results
  Range x, y, values, magnitudes_range;
  bool element_without_result = false;

  Point2 Node(std::int32_t number) const {
    const std::size_t k = 3 * static_cast<std::size_t>(number - 1);
    return {nodes[k], nodes[k + 1]};
  }
  double Value(std::int32_t number) const {
    return nodes[3 * static_cast<std::size_t>(number - 1) + 2];
  }
};

// ---- where things go ---------------------------------------------------

struct Layout {
  double unit = 1.0;  // 1 at 1200x900
  double margin = 0;
  double title_size = 0;
  double text_size = 0;
  double title_baseline = 0;
  int plot_x = 0, plot_y = 0, plot_width = 1, plot_height = 1;
  double panel_x = 0;
};

Layout PlanLayout(int width, int height, bool legend) {
  Layout l;
  l.unit = std::min(width / 1200.0, height / 900.0);
  l.margin = 16 * l.unit;
  l.title_size = 22 * l.unit;
  l.text_size = 14 * l.unit;
  l.title_baseline = l.margin + l.title_size;
  const double panel_width = (legend ? 300 : 170) * l.unit;
  l.plot_x = static_cast<int>(std::lround(l.margin));
  l.plot_y = static_cast<int>(std::lround(l.title_baseline + 18 * l.unit));
  l.plot_width = std::max(1, static_cast<int>(width - panel_width - 2 * l.margin));
  l.plot_height = std::max(1, static_cast<int>(height - l.plot_y - l.margin));
  l.panel_x = l.plot_x + l.plot_width + 24 * l.unit;
  return l;
}

// Model coordinates to pixels of the plot area, y upwards, aspect ratio kept.
struct Transform {
  double scale = 1.0, x_min = 0.0, y_max = 0.0, left = 0.0, top = 0.0;
  Point2 operator()(Point2 p) const {
    return {left + (p.x - x_min) * scale, top + (y_max - p.y) * scale};
  }
};

Transform FitModel(const ModelTables& t, int width, int height) {
  Transform f;
  if (t.x.empty()) return f;
  const double dx = t.x.high - t.x.low;
  const double dy = t.y.high - t.y.low;
  // A little room so that the outline is not cut at the plot's edge.
  const double room = 2.0;
  const double sx = dx > 0 ? (width - 2 * room) / dx : std::numeric_limits<double>::infinity();
  const double sy = dy > 0 ? (height - 2 * room) / dy : std::numeric_limits<double>::infinity();
  f.scale = std::min(sx, sy);
  if (!std::isfinite(f.scale) || f.scale <= 0) f.scale = 1.0;
  f.x_min = t.x.low;
  f.y_max = t.y.high;
  f.left = (width - dx * f.scale) / 2;
  f.top = (height - dy * f.scale) / 2;
  return f;
}

// ---- text ---------------------------------------------------------------

// Text from the user's files as cairo needs it: valid UTF-8 kept, any other
// byte read as Latin-1, control characters as blanks.
std::string DisplayText(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    int length = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    bool valid = length > 0 && i + length <= bytes.size();
    for (int k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    }
    if (valid && length > 1) {
      text.append(bytes.substr(i, length));
      i += length;
    } else if (c < 0x20 || c == 0x7F) {
      text += ' ';
      ++i;
    } else if (c < 0x80) {
      text += static_cast<char>(c);
      ++i;
    } else {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    }
  }
  return text;
}

std::string Number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3);
  return std::string(text, end.ptr);
}

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double size,
          bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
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

std::string LegendLine(const RegionTable& regions, std::int32_t number) {
  std::string line = "region " + std::to_string(number) + ": ";
  const RegionRow* row = regions.RowOf(number);
  if (row == nullptr) return line + KindName(kNoRowKind);
  line += row->kind.empty() ? std::string("(no kind)") : DisplayText(row->kind);
  line += ", material " + std::to_string(row->first_material);
  if (row->second_material != row->first_material) {
    line += " and " + std::to_string(row->second_material);
  }
  return line;
}

void DrawLegend(cairo_t* cr, const Layout& l, int height, const RegionTable& regions,
                const RegionIndex& index, const std::vector<Rgb>& swatches) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t k = 1; k < index.numbers.size(); ++k) order.push_back(k);
  std::sort(order.begin(), order.end(),
            [&](auto a, auto b) { return index.numbers[a] < index.numbers[b]; });
  const double line_height = 22 * l.unit;
  const double box = 14 * l.unit;
  double y = l.plot_y + 8 * l.unit;
  const std::size_t room =
      static_cast<std::size_t>(std::max(1.0, (height - l.margin - y) / line_height));
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (n + 1 == room && order.size() > room) {
      SetColour(cr, kTextColour);
      Text(cr, l.panel_x, y + box, "and " + std::to_string(order.size() - n) + " more regions",
           l.text_size);
      break;
    }
    SetColour(cr, swatches[order[n]]);
    cairo_rectangle(cr, l.panel_x, y + 2 * l.unit, box, box);
    cairo_fill_preserve(cr);
    SetColour(cr, kTextColour);
    cairo_set_line_width(cr, 1.0 * l.unit);
    cairo_stroke(cr);
    Text(cr, l.panel_x + box + 8 * l.unit, y + box, LegendLine(regions, index.numbers[order[n]]),
         l.text_size);
    y += line_height;
  }
}

void DrawColourBar(cairo_t* cr, const Layout& l, const ModelTables& t) {
  const double x = l.panel_x;
  const double top = l.plot_y + 36 * l.unit;
  const double bar_height = std::max(40.0, l.plot_height * 0.6);
  const double bar_width = 22 * l.unit;
  SetColour(cr, kTextColour);
  Text(cr, x, l.plot_y + 16 * l.unit, "B magnitude", l.text_size, true);
  const int steps = 256;
  for (int k = 0; k < steps; ++k) {
    // Top is high.
    SetColour(cr, Viridis(1.0 - (k + 0.5) / steps));
    cairo_rectangle(cr, x, top + bar_height * k / steps, bar_width, bar_height / steps + 0.5);
    cairo_fill(cr);
  }
  SetColour(cr, kTextColour);
  cairo_set_line_width(cr, 1.0 * l.unit);
  cairo_rectangle(cr, x, top, bar_width, bar_height);
  cairo_stroke(cr);
  const Range& r = t.magnitudes_range;
  if (r.empty()) {
    Text(cr, x, top + bar_height + 24 * l.unit, "no element results", l.text_size);
  } else {
    const int ticks = r.high > r.low ? 5 : 1;
    for (int k = 0; k < ticks; ++k) {
      const double f = ticks == 1 ? 0.0 : static_cast<double>(k) / (ticks - 1);
      const double y = top + bar_height * (1.0 - f);
      cairo_move_to(cr, x + bar_width, y);
      cairo_line_to(cr, x + bar_width + 5 * l.unit, y);
      cairo_stroke(cr);
      Text(cr, x + bar_width + 8 * l.unit, y + 5 * l.unit, Number(r.low + f * (r.high - r.low)),
           l.text_size);
    }
  }
  double y = top + bar_height + 48 * l.unit;
  if (t.element_without_result) {
    SetColour(cr, kNoResultColour);
    cairo_rectangle(cr, x, y - 12 * l.unit, bar_width, 14 * l.unit);
    cairo_fill(cr);
    SetColour(cr, kTextColour);
    Text(cr, x + bar_width + 8 * l.unit, y, "no result", l.text_size);
    y += 24 * l.unit;
  }
  cairo_set_line_width(cr, 1.5 * l.unit);
  cairo_move_to(cr, x, y - 5 * l.unit);
  cairo_line_to(cr, x + bar_width, y - 5 * l.unit);
  cairo_stroke(cr);
  Text(cr, x + bar_width + 8 * l.unit, y, "flux lines", l.text_size);
}

// The flux lines: a second pass over Model.msh, every element traced.
void DrawFluxLines(cairo_t* cr, const Layout& l, const ModelTables& t, const Transform& fit) {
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

void DrawBoundaries(cairo_t* cr, const Layout& l, const RegionRaster& raster, bool results) {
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
  const Layout l = PlanLayout(width, height, !results);
  Sink sink{&out, nullptr};

  MeshPass mesh;
  ModelTables t = ReadTables(mesh, results);
  const Transform fit = FitModel(t, l.plot_width, l.plot_height);

  // The element fill, and the region of every pixel.
  Surface fill(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.plot_width, l.plot_height),
               cairo_surface_destroy);
  Require(cairo_surface_status(fill.get()), sink, options.picture_name);
  cairo_surface_flush(fill.get());
  RegionRaster raster(l.plot_width, l.plot_height,
                      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(fill.get())),
                      cairo_image_surface_get_stride(fill.get()));
  RegionIndex index;
  const Range& m = t.magnitudes_range;
  const double magnitude_span = m.empty() || !(m.high > m.low) ? 0.0 : m.high - m.low;
  mesh.ForEachElement([&](std::int64_t j, const MeshElement& e) {
    Point2 p[4];
    for (int k = 0; k < e.node_count; ++k) p[k] = fit(t.Node(e.nodes[k]));
    std::uint32_t colour = 0;
    if (results) {
      const double magnitude = t.magnitudes[static_cast<std::size_t>(j)];
      colour =
          std::isnan(magnitude)
              ? Pixel(kNoResultColour)
              : Pixel(Viridis(magnitude_span > 0 ? (magnitude - m.low) / magnitude_span : 0.5));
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
  Text(cr, l.margin, l.title_baseline, title, l.title_size, true);
  const std::string what = results ? "B magnitude and flux lines" : "regions by kind";
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, l.text_size);
  Text(cr, width - l.margin - TextWidth(cr, what), l.title_baseline, what, l.text_size);
  if (results) {
    DrawColourBar(cr, l, t);
  } else {
    DrawLegend(cr, l, height, regions, index, swatches);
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
