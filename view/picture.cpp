#include "view/picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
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

// Text at `size`, or smaller so that it ends before `right`; at `smallest`
// of `size` a text still too long is cut, and ends in an ellipsis.
void TextUpTo(cairo_t* cr, Point2 at, const std::string& text, double size, double right,
              double smallest, bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  const double room = right - at.x;
  const double width = TextWidth(cr, text);
  if (width <= room || room <= 0) {
    Text(cr, at, text, size, bold);
    return;
  }
  // A little below the exact ratio: hinted advances do not scale exactly.
  size = std::max(smallest * size, 0.97 * size * room / width);
  cairo_set_font_size(cr, size);
  std::string shown = text;
  const std::string ellipsis = "\u2026";
  while (shown != ellipsis && TextWidth(cr, shown) > room) {
    // Drop the last character (with its UTF-8 continuation bytes) and end
    // in an ellipsis.
    if (shown.ends_with(ellipsis)) shown.resize(shown.size() - ellipsis.size());
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
      shown.pop_back();
    }
    if (!shown.empty()) shown.pop_back();
    shown += ellipsis;
  }
  Text(cr, at, shown, size, bold);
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
    TextUpTo(cr, row.label, LegendLine(content.regions, content.legend[n].region), l.text_size,
             l.panel_right, 0.75);
  }
  if (plan.left_out > 0) {
    SetColour(cr, kTextColour);
    Text(cr, plan.left_out_label, "and " + std::to_string(plan.left_out) + " more regions",
         l.text_size);
  }
}

void DrawColourBar(cairo_t* cr, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  const ColourBarPlan plan = PlanColourBar(l, content.bar_range, content.without_result);
  SetColour(cr, kTextColour);
  TextUpTo(cr, plan.heading, content.bar_heading, l.text_size, l.panel_right, 0.5, true);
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
  if (plan.ticks.empty()) Text(cr, plan.empty_note, "no results", l.text_size);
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
  Text(cr, plan.flux_key_label, content.lines_key, l.text_size);
}

void DrawScaleBar(cairo_t* cr, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  const ScaleBarPlan& bar = content.scale_bar;
  SetColour(cr, kTextColour);
  cairo_set_line_width(cr, 2.0 * l.unit);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Line(cr, bar.from, bar.to);
  for (const Point2& end : {bar.from, bar.to}) {
    Line(cr, {end.x, end.y - bar.tick}, {end.x, end.y + bar.tick});
  }
  cairo_stroke(cr);
  Text(cr, bar.label, bar.length.label + " mm", l.text_size);
}

// Cuts the segment a-b to the box [low, high] on both axes (Liang and
// Barsky); false when nothing of it is inside.
bool ClipSegment(Point2& a, Point2& b, Point2 low, Point2 high) {
  double t0 = 0.0, t1 = 1.0;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double from[2] = {a.x, a.y};
  const double lows[2] = {low.x, low.y}, highs[2] = {high.x, high.y};
  for (int axis = 0; axis < 2; ++axis) {
    // -d t <= from - low and d t <= high - from.
    const double p[2] = {-d[axis], d[axis]};
    const double q[2] = {from[axis] - lows[axis], highs[axis] - from[axis]};
    for (int k = 0; k < 2; ++k) {
      if (p[k] == 0) {
        if (q[k] < 0) return false;
      } else {
        const double t = q[k] / p[k];
        if (p[k] < 0) {
          t0 = std::max(t0, t);
        } else {
          t1 = std::min(t1, t);
        }
      }
    }
  }
  if (t0 > t1) return false;
  const Point2 start = a;
  a = {start.x + t0 * d[0], start.y + t0 * d[1]};
  b = {start.x + t1 * d[0], start.y + t1 * d[1]};
  return true;
}

// Pieces of lines in pixels of the plot, stroked every so many pieces. A
// piece is cut to the plot (with a pixel's room for the model's outline), so
// that cairo is never given far coordinates.
class PlotStrokes {
 public:
  // `shift`: moves every piece by that much along x and y.
  PlotStrokes(cairo_t* cr, const PictureLayout& l, double shift = 0.0)
      : cr_(cr),
        x_(l.plot_x + shift),
        y_(l.plot_y + shift),
        high_{l.plot_width + 1.0, l.plot_height + 1.0} {}
  void Add(Point2 a, Point2 b) {
    if (!(a.x >= low_.x && a.y >= low_.y && a.x <= high_.x && a.y <= high_.y && b.x >= low_.x &&
          b.y >= low_.y && b.x <= high_.x && b.y <= high_.y) &&
        !ClipSegment(a, b, low_, high_)) {
      return;
    }
    cairo_move_to(cr_, x_ + a.x, y_ + a.y);
    cairo_line_to(cr_, x_ + b.x, y_ + b.y);
    if (++segments_ % kSegmentsPerStroke == 0) cairo_stroke(cr_);
  }
  void Finish() { cairo_stroke(cr_); }

 private:
  cairo_t* cr_;
  double x_, y_;
  Point2 low_{-1.0, -1.0};
  Point2 high_;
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

// Dark lines over light ones a pixel wider (2 pixels under 1 at 1200x900),
// which keep them apart from any colour of the fill or of the flux lines.
void DrawBoundaries(cairo_t* cr, const PictureContent& content) {
  const double unit = content.layout.unit;
  // At least a pixel wide, or it fades into the light line of a small
  // picture.
  const double dark = std::max(1.0, (content.results ? 1.0 : 1.6) * unit);
  // Butt caps: a round cap on each of many short pieces costs much more
  // than the piece itself.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const bool light : {true, false}) {
    if (light) {
      cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.85);
      cairo_set_line_width(cr, dark + unit);
    } else {
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_set_line_width(cr, dark);
    }
    // The boundaries run along the pixels' edges: half a pixel on, a line
    // of a pixel covers one column or row of pixels whole, and is as dark
    // as it is drawn.
    PlotStrokes strokes(cr, content.layout, 0.5);
    content.plot.raster().TraceBoundaries(
        [&](const Point2& a, const Point2& b) { strokes.Add(a, b); }, content.clipped);
    strokes.Finish();
  }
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
      target.reset(cairo_svg_surface_create_for_stream(
          WriteToSink, &sink, l.width * kPointsPerPixel, l.height * kPointsPerPixel));
      cairo_svg_surface_set_document_unit(target.get(), CAIRO_SVG_UNIT_PT);
      break;
    case PictureFormat::pdf:
      target.reset(cairo_pdf_surface_create_for_stream(
          WriteToSink, &sink, l.width * kPointsPerPixel, l.height * kPointsPerPixel));
      break;
  }
  Require(cairo_surface_status(target.get()), sink, options.picture_name);
  Context context(cairo_create(target.get()), cairo_destroy);
  cairo_t* cr = context.get();
  // Drawn in pixels everywhere; a page in points.
  if (options.format != PictureFormat::png) cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);

  SetColour(cr, kBackground);
  cairo_paint(cr);
  cairo_set_source_surface(cr, fill.get(), l.plot_x, l.plot_y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  // A window shows nothing beyond its edges, not even a line's width.
  if (content.clipped) {
    cairo_save(cr);
    cairo_rectangle(cr, l.plot_x, l.plot_y, l.plot_width, l.plot_height);
    cairo_clip(cr);
  }
  if (content.flux_lines) DrawFluxLines(cr, content);
  DrawBoundaries(cr, content);
  if (content.clipped) cairo_restore(cr);
  DrawScaleBar(cr, content);

  SetColour(cr, kTextColour);
  Text(cr, l.title, content.title, l.title_size, true);
  const std::string& what = content.subject;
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
