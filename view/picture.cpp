#include "view/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <string_view>

#include "common/fatal_exit.h"
#include "view/colour_maps.h"
#include "view/picture_text.h"

namespace sheet {
namespace {

constexpr std::size_t kSegmentsPerStroke = 20000;  // keeps cairo's path small

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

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

void DrawLegend(cairo_t* cr, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  const LegendPlan plan = PlanLegend(l, content.legend.size());
  for (std::size_t n = 0; n < plan.rows.size(); ++n) {
    const LegendRow& row = plan.rows[n];
    SetColour(cr, content.legend[n].swatch);
    Rectangle(cr, row.swatch);
    cairo_fill_preserve(cr);
    SetColour(cr, kTextColour);
    cairo_set_line_width(cr, 1.0 * l.unit);
    cairo_stroke(cr);
    Text(cr, row.label, LegendLine(content.regions, content.legend[n].region), l.text_size);
  }
  if (plan.left_out > 0) {
    SetColour(cr, kTextColour);
    Text(cr, plan.left_out_label, "and " + std::to_string(plan.left_out) + " more regions",
         l.text_size);
  }
}

void DrawColourBar(cairo_t* cr, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  const ColourBarPlan plan = PlanColourBar(l, content.magnitudes, content.element_without_result);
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

// Pieces of lines in pixels of the plot, stroked every so many pieces.
class PlotStrokes {
 public:
  PlotStrokes(cairo_t* cr, const PictureLayout& l) : cr_(cr), x_(l.plot_x), y_(l.plot_y) {}
  void Add(const Point2& a, const Point2& b) {
    cairo_move_to(cr_, x_ + a.x, y_ + a.y);
    cairo_line_to(cr_, x_ + b.x, y_ + b.y);
    if (++segments_ % kSegmentsPerStroke == 0) cairo_stroke(cr_);
  }
  void Finish() { cairo_stroke(cr_); }

 private:
  cairo_t* cr_;
  int x_, y_;
  std::size_t segments_ = 0;
};

void DrawFluxLines(cairo_t* cr, const PictureContent& content) {
  cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.85);
  cairo_set_line_width(cr, 1.1 * content.layout.unit);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  PlotStrokes strokes(cr, content.layout);
  content.flux_lines([&](const Point2& a, const Point2& b) {
    // A node whose coordinates are out of the float range has none.
    if (std::isfinite(a.x + a.y + b.x + b.y)) strokes.Add(a, b);
  });
  strokes.Finish();
}

void DrawBoundaries(cairo_t* cr, const PictureContent& content) {
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_set_line_width(cr, (content.results ? 1.0 : 1.6) * content.layout.unit);
  // Butt caps: a round cap on each of many short pieces costs much more
  // than the piece itself.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  PlotStrokes strokes(cr, content.layout);
  content.plot.raster().TraceBoundaries(
      [&](const Point2& a, const Point2& b) { strokes.Add(a, b); });
  strokes.Finish();
}

}  // namespace

std::string DrawPicture(const ViewOptions& options, const PictureContent& content,
                        OutputFile& out) {
  const PictureLayout& l = content.layout;
  Sink sink{&out, nullptr};

  Surface fill(cairo_image_surface_create_for_data(
                   reinterpret_cast<unsigned char*>(content.plot.pixels()), CAIRO_FORMAT_ARGB32,
                   content.plot.width(), content.plot.height(), content.plot.stride()),
               cairo_surface_destroy);
  Require(cairo_surface_status(fill.get()), sink, options.picture_name);

  Surface target(nullptr, cairo_surface_destroy);
  switch (options.format) {
    case PictureFormat::png:
      target.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height));
      break;
    case PictureFormat::svg:
      target.reset(cairo_svg_surface_create_for_stream(WriteToSink, &sink, l.width, l.height));
      break;
    case PictureFormat::pdf:
      target.reset(cairo_pdf_surface_create_for_stream(WriteToSink, &sink, l.width, l.height));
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
  if (content.flux_lines) DrawFluxLines(cr, content);
  DrawBoundaries(cr, content);

  SetColour(cr, kTextColour);
  Text(cr, l.title, content.title, l.title_size, true);
  const std::string what = content.results ? "B magnitude and flux lines" : "regions by kind";
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, l.text_size);
  Text(cr, {l.subject_right - TextWidth(cr, what), l.title.y}, what, l.text_size);
  if (content.results) {
    DrawColourBar(cr, content);
  } else {
    DrawLegend(cr, content);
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
  return std::to_string(l.width) + "x" + std::to_string(l.height) + " " + format;
}

}  // namespace sheet
