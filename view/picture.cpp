#include "view/picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "view/canvas.h"
#include "view/colour_maps.h"
#include "view/picture_text.h"

namespace sheet {
namespace {

constexpr std::size_t kSegmentsPerStroke = 20000;  // keeps a path small

void Text(Canvas& c, Point2 at, const std::string& text, double size, bool bold = false) {
  c.SetFont(size, bold);
  c.Text(at, text);
}

// Text at `size`, or smaller so that it ends before `right`; at `smallest`
// of `size` a text still too long is cut, and ends in an ellipsis.
void TextUpTo(Canvas& c, Point2 at, const std::string& text, double size, double right,
              double smallest, bool bold = false) {
  c.SetFont(size, bold);
  const double room = right - at.x;
  const double width = c.TextWidth(text);
  if (width <= room || room <= 0) {
    c.Text(at, text);
    return;
  }
  // A little below the exact ratio: hinted advances do not scale exactly.
  size = std::max(smallest * size, 0.97 * size * room / width);
  c.SetFont(size, bold);
  std::string shown = text;
  const std::string ellipsis = "\u2026";
  while (shown != ellipsis && c.TextWidth(shown) > room) {
    // Drop the last character (with its UTF-8 continuation bytes) and end
    // in an ellipsis.
    if (shown.ends_with(ellipsis)) shown.resize(shown.size() - ellipsis.size());
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
      shown.pop_back();
    }
    if (!shown.empty()) shown.pop_back();
    shown += ellipsis;
  }
  c.Text(at, shown);
}

void Line(Canvas& c, Point2 from, Point2 to) {
  c.MoveTo(from);
  c.LineTo(to);
}

// ---- the parts of the picture ------------------------------------------

void DrawLegend(Canvas& c, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  const LegendPlan plan = PlanLegend(l, content.legend.size());
  for (std::size_t n = 0; n < plan.rows.size(); ++n) {
    const LegendRow& row = plan.rows[n];
    c.SetColour(content.legend[n].swatch);
    c.Rectangle(row.swatch);
    c.Fill();
    c.Rectangle(row.swatch);
    c.SetColour(kTextColour);
    c.SetLineWidth(1.0 * l.unit);
    c.Stroke();
    TextUpTo(c, row.label, LegendLine(content.regions, content.legend[n].region), l.text_size,
             l.panel_right, 0.75);
  }
  if (plan.left_out > 0) {
    c.SetColour(kTextColour);
    Text(c, plan.left_out_label, "and " + std::to_string(plan.left_out) + " more regions",
         l.text_size);
  }
}

void DrawColourBar(Canvas& c, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  const ColourBarPlan plan = PlanColourBar(l, content.bar_range, content.without_result);
  c.SetColour(kTextColour);
  TextUpTo(c, plan.heading, content.bar_heading, l.text_size, l.panel_right, 0.5, true);
  for (int k = 0; k < kColourBarStrips; ++k) {
    const ColourBarStrip strip = StripOf(plan, k);
    c.SetColour(Viridis(strip.fraction));
    c.Rectangle(strip.box);
    c.Fill();
  }
  c.SetColour(kTextColour);
  c.SetLineWidth(1.0 * l.unit);
  c.Rectangle(plan.bar);
  c.Stroke();
  if (plan.ticks.empty()) Text(c, plan.empty_note, "no results", l.text_size);
  const double right = plan.bar.x + plan.bar.width;
  for (const ColourBarTick& tick : plan.ticks) {
    Line(c, {right, tick.y}, {plan.tick_end, tick.y});
    c.Stroke();
    Text(c, tick.label, TickLabel(tick.value), l.text_size);
  }
  if (plan.no_result_key) {
    c.SetColour(kNoResultColour);
    c.Rectangle(plan.no_result_swatch);
    c.Fill();
    c.SetColour(kTextColour);
    Text(c, plan.no_result_label, "no result", l.text_size);
  }
  c.SetLineWidth(1.5 * l.unit);
  Line(c, plan.flux_key_from, plan.flux_key_to);
  c.Stroke();
  Text(c, plan.flux_key_label, content.lines_key, l.text_size);
}

void DrawScaleBar(Canvas& c, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  const ScaleBarPlan& bar = content.scale_bar;
  c.SetColour(kTextColour);
  c.SetLineWidth(2.0 * l.unit);
  Line(c, bar.from, bar.to);
  for (const Point2& end : {bar.from, bar.to}) {
    Line(c, {end.x, end.y - bar.tick}, {end.x, end.y + bar.tick});
  }
  c.Stroke();
  Text(c, bar.label, bar.length.label + " mm", l.text_size);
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
// that the canvas is never given far coordinates.
class PlotStrokes {
 public:
  // `shift`: moves every piece by that much along x and y.
  PlotStrokes(Canvas& c, const PictureLayout& l, double shift = 0.0)
      : c_(c),
        x_(l.plot_x + shift),
        y_(l.plot_y + shift),
        high_{l.plot_width + 1.0, l.plot_height + 1.0} {}
  void Add(Point2 a, Point2 b) {
    if (!(a.x >= low_.x && a.y >= low_.y && a.x <= high_.x && a.y <= high_.y && b.x >= low_.x &&
          b.y >= low_.y && b.x <= high_.x && b.y <= high_.y) &&
        !ClipSegment(a, b, low_, high_)) {
      return;
    }
    c_.MoveTo({x_ + a.x, y_ + a.y});
    c_.LineTo({x_ + b.x, y_ + b.y});
    if (++segments_ % kSegmentsPerStroke == 0) c_.Stroke();
  }
  void Finish() { c_.Stroke(); }

 private:
  Canvas& c_;
  double x_, y_;
  Point2 low_{-1.0, -1.0};
  Point2 high_;
  std::size_t segments_ = 0;
};

void DrawFluxLines(Canvas& c, const PictureContent& content) {
  c.SetColour({0, 0, 0}, 0.85);
  c.SetLineWidth(1.1 * content.layout.unit);
  PlotStrokes strokes(c, content.layout);
  content.flux_lines([&](const Point2& a, const Point2& b) {
    // A node whose coordinates are out of the float range has none.
    if (std::isfinite(a.x + a.y + b.x + b.y)) strokes.Add(a, b);
  });
  strokes.Finish();
}

// Dark lines over light ones a pixel wider (2 pixels under 1 at 1200x900),
// which keep them apart from any colour of the fill or of the flux lines.
void DrawBoundaries(Canvas& c, const PictureContent& content) {
  const double unit = content.layout.unit;
  // At least a pixel wide, or it fades into the light line of a small
  // picture.
  const double dark = std::max(1.0, (content.results ? 1.0 : 1.6) * unit);
  for (const bool light : {true, false}) {
    if (light) {
      c.SetColour({255, 255, 255}, 0.85);
      c.SetLineWidth(dark + unit);
    } else {
      c.SetColour({26, 26, 26});
      c.SetLineWidth(dark);
    }
    // The boundaries run along the pixels' edges: half a pixel on, a line
    // of a pixel covers one column or row of pixels whole, and is as dark
    // as it is drawn.
    PlotStrokes strokes(c, content.layout, 0.5);
    content.plot.raster().TraceBoundaries(
        [&](const Point2& a, const Point2& b) { strokes.Add(a, b); }, content.clipped);
    strokes.Finish();
  }
}

// Arrows dark over light, as the boundaries: a line and a head at its end,
// `width` its line's width in pixels.
void DrawArrows(Canvas& c, const PictureContent& content, const std::vector<PictureArrow>& arrows,
                double width) {
  const double unit = content.layout.unit;
  const double x = content.layout.plot_x, y = content.layout.plot_y;
  for (const bool light : {false, true}) {
    c.SetColour(light ? Rgb{255, 255, 255} : Rgb{26, 26, 26});
    c.SetLineWidth(light ? width : width + 2.0 * unit);
    for (const PictureArrow& arrow : arrows) {
      const double dx = arrow.to.x - arrow.from.x, dy = arrow.to.y - arrow.from.y;
      const double length = std::hypot(dx, dy);
      if (!(length > 0)) continue;
      const double head = std::min(0.4 * length, 4.0 * width + 4.0 * unit);
      const double ux = dx / length, uy = dy / length;
      const Point2 tip{x + arrow.to.x, y + arrow.to.y};
      const Point2 back{tip.x - head * ux, tip.y - head * uy};
      const Point2 left{back.x - 0.5 * head * uy, back.y + 0.5 * head * ux};
      const Point2 right{back.x + 0.5 * head * uy, back.y - 0.5 * head * ux};
      c.MoveTo({x + arrow.from.x, y + arrow.from.y});
      c.LineTo(back);
      c.Stroke();
      c.MoveTo(tip);
      c.LineTo(left);
      c.LineTo(right);
      c.ClosePath();
      if (light) {
        c.Fill();
      } else {
        c.Stroke();
        c.MoveTo(tip);
        c.LineTo(left);
        c.LineTo(right);
        c.ClosePath();
        c.Fill();
      }
    }
  }
}

// Each label on a light box, so that it reads on any colour.
void DrawLabels(Canvas& c, const PictureContent& content) {
  const PictureLayout& l = content.layout;
  c.SetFont(l.text_size, true);
  for (const PictureContent::Label& label : content.labels) {
    const double width = c.TextWidth(label.text);
    const Point2 at{l.plot_x + label.at.x, l.plot_y + label.at.y};
    c.SetColour(kBackground, 0.8);
    c.Rectangle({at.x - width / 2 - 3 * l.unit, at.y - 0.75 * l.text_size, width + 6 * l.unit,
                 1.5 * l.text_size});
    c.Fill();
    c.SetColour(kTextColour);
    c.Text({at.x - width / 2, at.y + 0.36 * l.text_size}, label.text);
  }
}

}  // namespace

std::string DrawPicture(const ViewOptions& options, const PictureContent& content,
                        OutputFile& out) {
  const PictureLayout& l = content.layout;
  const std::unique_ptr<Canvas> canvas =
      MakeCanvas(options.format, l.width, l.height, out, options.picture_name);
  Canvas& c = *canvas;

  c.SetColour(kBackground);
  c.Paint();
  c.Pixels(content.plot.pixels(), content.plot.width(), content.plot.height(),
           content.plot.stride(), l.plot_x, l.plot_y);
  // A window shows nothing beyond its edges, not even a line's width.
  if (content.clipped)
    c.Clip({1.0 * l.plot_x, 1.0 * l.plot_y, 1.0 * l.plot_width, 1.0 * l.plot_height});
  if (content.flux_lines) DrawFluxLines(c, content);
  DrawBoundaries(c, content);
  DrawArrows(c, content, content.field_arrows, 1.2 * l.unit);
  DrawArrows(c, content, content.magnet_arrows, 2.5 * l.unit);
  DrawLabels(c, content);
  if (content.clipped) c.Unclip();
  DrawScaleBar(c, content);

  c.SetColour(kTextColour);
  Text(c, l.title, content.title, l.title_size, true);
  const std::string& what = content.subject;
  c.SetFont(l.text_size, false);
  c.Text({l.subject_right - c.TextWidth(what), l.title.y}, what);
  if (content.results) {
    DrawColourBar(c, content);
  } else {
    DrawLegend(c, content);
  }
  c.Finish();
  const char* format = options.format == PictureFormat::png   ? "PNG"
                       : options.format == PictureFormat::svg ? "SVG"
                                                              : "PDF";
  return std::to_string(l.width) + "x" + std::to_string(l.height) + " " + format;
}

}  // namespace sheet
