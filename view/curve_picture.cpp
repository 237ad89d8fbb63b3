/*
 * Draws the curves' plot onto a canvas made for the requested format. DrawCurves plans the layout,
 * takes the range of every finite x and y over all series to plan both axes, then paints in order:
 * background, axes with grid and labels, the series clipped near the box, the legend, and the
 * headings. Later parts lie over earlier ones. The series index picks both the colour and the
 * marker shape, in the plot and the legend alike, so each legend row matches its curve. It returns
 * the size and format for the summary.
 */
#include "view/curve_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "view/canvas.h"
#include "view/canvas_text.h"
#include "view/colour_maps.h"
#include "view/curve_layout.h"
#include "view/plot_axes.h"

namespace sheet {
namespace {

// Colours that stay apart from each other on white and for most eyes.
constexpr Rgb kCurveColours[] = {{0, 114, 178}, {213, 94, 0},   {0, 158, 115},   {204, 121, 167},
                                 {230, 159, 0}, {86, 180, 233}, {120, 120, 120}, {160, 40, 40}};
constexpr Rgb kGridColour{225, 225, 225};
constexpr Rgb kZeroColour{150, 150, 150};

// Colours repeat every eight series, and shapes every four, so series k and k+8 look the same.
Rgb CurveColour(std::size_t k) { return kCurveColours[k % std::size(kCurveColours)]; }

// Square, diamond, triangle and octagon, in turn, so that the curves part
// also in grey.
void Marker(Canvas& c, Point2 at, double half, std::size_t k) {
  switch (k % 4) {
    case 0:
      c.Rectangle({at.x - half, at.y - half, 2 * half, 2 * half});
      break;
    case 1:
      c.MoveTo({at.x, at.y - 1.3 * half});
      c.LineTo({at.x + 1.3 * half, at.y});
      c.LineTo({at.x, at.y + 1.3 * half});
      c.LineTo({at.x - 1.3 * half, at.y});
      c.ClosePath();
      break;
    case 2:
      c.MoveTo({at.x, at.y - 1.4 * half});
      c.LineTo({at.x + 1.3 * half, at.y + 0.9 * half});
      c.LineTo({at.x - 1.3 * half, at.y + 0.9 * half});
      c.ClosePath();
      break;
    default:
      for (int corner = 0; corner < 8; ++corner) {
        // The corners lie at odd multiples of a sixteenth turn, since 0.785… is π/4, so the
        // octagon's edges lie flat along the axes.
        const double angle = (corner + 0.5) * 0.7853981633974483;
        const Point2 p{at.x + 1.15 * half * std::cos(angle), at.y + 1.15 * half * std::sin(angle)};
        if (corner == 0) {
          c.MoveTo(p);
        } else {
          c.LineTo(p);
        }
      }
      c.ClosePath();
      break;
  }
  // One fill for the shape, in whatever colour the caller set.
  c.Fill();
}

int TickCount(double length, double spacing) {
  // Ticks requested are the length over the spacing, held to 3 through 11, so a tiny or huge
  // picture still gets a readable count.
  return std::clamp(static_cast<int>(length / spacing), 3, 11);
}

void DrawAxes(Canvas& c, const CurveLayout& l, const PlotAxis& x, const PlotAxis& y) {
  const Box& box = l.plot;
  const double bottom = box.y + box.height, right = box.x + box.width;
  c.SetLineWidth(1.0 * l.unit);
  c.SetColour(kGridColour);
  // All grid lines go into one path, stroked once and before the box, so the box and its ticks lie
  // over them.
  for (const double tick : x.ticks) {
    const double px = PlotPlace(l, x, y, tick, y.low).x;
    c.MoveTo({px, box.y});
    c.LineTo({px, bottom});
  }
  for (const double tick : y.ticks) {
    const double py = PlotPlace(l, x, y, x.low, tick).y;
    c.MoveTo({box.x, py});
    c.LineTo({right, py});
  }
  c.Stroke();
  // The zero line is drawn only when zero lies strictly inside the y range.
  if (y.low < 0 && y.high > 0) {
    const double py = PlotPlace(l, x, y, x.low, 0.0).y;
    c.SetColour(kZeroColour);
    c.MoveTo({box.x, py});
    c.LineTo({right, py});
    c.Stroke();
  }

  c.SetColour(kTextColour);
  c.Rectangle(box);
  for (const double tick : x.ticks) {
    const double px = PlotPlace(l, x, y, tick, y.low).x;
    c.MoveTo({px, bottom});
    c.LineTo({px, bottom + l.tick});
  }
  for (const double tick : y.ticks) {
    const double py = PlotPlace(l, x, y, x.low, tick).y;
    c.MoveTo({box.x - l.tick, py});
    c.LineTo({box.x, py});
  }
  c.Stroke();
  c.SetFont(l.text_size, false);
  for (const double tick : x.ticks) {
    const std::string label = AxisLabel(tick, x.step);
    const double px = PlotPlace(l, x, y, tick, y.low).x;
    c.Text({px - c.TextWidth(label) / 2, l.x_labels_baseline}, label);
  }
  for (const double tick : y.ticks) {
    const std::string label = AxisLabel(tick, y.step);
    const double py = PlotPlace(l, x, y, x.low, tick).y;
    // Labels are right-aligned; lowering the baseline by 0.36 of the text size centres digits on
    // the tick, as in the legend.
    c.Text({l.y_labels_right - c.TextWidth(label), py + 0.36 * l.text_size}, label);
  }
}

void DrawSeries(Canvas& c, const CurveLayout& l, const PlotAxis& x, const PlotAxis& y,
                const CurveSeries& series, std::size_t k) {
  c.SetColour(CurveColour(k));
  c.SetLineWidth(2.0 * l.unit);
  // A non-finite x or y ends the piece, so the next finite point starts afresh with MoveTo instead
  // of bridging the gap.
  bool open = false;
  for (std::size_t n = 0; n < series.x.size(); ++n) {
    if (!std::isfinite(series.x[n]) || !std::isfinite(series.y[n])) {
      open = false;
      continue;
    }
    const Point2 p = PlotPlace(l, x, y, series.x[n], series.y[n]);
    if (open) {
      c.LineTo(p);
    } else {
      c.MoveTo(p);
      open = true;
    }
  }
  // Lines are stroked before any marker, so markers lie on top.
  c.Stroke();
  for (std::size_t n = 0; n < series.x.size(); ++n) {
    if (!std::isfinite(series.x[n]) || !std::isfinite(series.y[n])) continue;
    Marker(c, PlotPlace(l, x, y, series.x[n], series.y[n]), l.marker, k);
  }
}

void DrawLegend(Canvas& c, const CurveLayout& l, const CurvePlotContent& content) {
  const CurveLegendPlan plan = PlanCurveLegend(l, content.series.size());
  // The rows are the first series in order, so index k gives the same colour and shape as the
  // curve.
  for (std::size_t k = 0; k < plan.rows.size(); ++k) {
    const CurveLegendRow& row = plan.rows[k];
    c.SetColour(CurveColour(k));
    c.SetLineWidth(2.0 * l.unit);
    c.MoveTo(row.line_from);
    c.LineTo(row.line_to);
    c.Stroke();
    Marker(c, {(row.line_from.x + row.line_to.x) / 2, row.line_from.y}, l.marker, k);
    c.SetColour(kTextColour);
    TextUpTo(c, row.label, content.series[k].label, l.text_size, l.legend_right, 0.75);
  }
  if (plan.left_out > 0) {
    c.SetColour(kTextColour);
    c.SetFont(l.text_size, false);
    c.Text(plan.left_out_label, "and " + std::to_string(plan.left_out) + " more curves");
  }
}

}  // namespace

std::string DrawCurves(const ViewOptions& options, const CurvePlotContent& content,
                       OutputFile& out) {
  const CurveLayout l = PlanCurveLayout(options.width, options.height);
  // Non-finite pairs are skipped, as in DrawSeries, so they never stretch the axes.
  ValueRange xs, ys;
  for (const CurveSeries& series : content.series) {
    for (std::size_t n = 0; n < series.x.size(); ++n) {
      if (!std::isfinite(series.x[n]) || !std::isfinite(series.y[n])) continue;
      xs.Take(series.x[n]);
      ys.Take(series.y[n]);
    }
  }
  // Ticks are about 100 units apart along x and 60 along y.
  const PlotAxis x = PlanAxis(xs, TickCount(l.plot.width, 100 * l.unit));
  const PlotAxis y = PlanAxis(ys, TickCount(l.plot.height, 60 * l.unit));

  const std::unique_ptr<Canvas> canvas =
      MakeCanvas(options.format, l.width, l.height, out, options.picture_name);
  Canvas& c = *canvas;
  c.SetColour(kBackground);
  c.Paint();
  DrawAxes(c, l, x, y);
  // A marker at the box's edge shows whole; nothing is drawn far beyond it.
  c.Clip({l.plot.x - 2 * l.marker, l.plot.y - 2 * l.marker, l.plot.width + 4 * l.marker,
          l.plot.height + 4 * l.marker});
  for (std::size_t k = 0; k < content.series.size(); ++k) {
    DrawSeries(c, l, x, y, content.series[k], k);
  }
  // The clip is lifted before the legend, which lies right of the box.
  c.Unclip();
  DrawLegend(c, l, content);

  c.SetColour(kTextColour);
  TextUpTo(c, l.title, content.title, l.title_size, l.title_right, 0.6, true);
  TextUpTo(c, l.y_heading, content.y_heading, l.text_size, l.title_right, 0.75, true);
  c.SetFont(l.text_size, true);
  const double width = c.TextWidth(content.x_heading);
  c.Text({l.plot.x + (l.plot.width - width) / 2, l.x_heading_baseline}, content.x_heading);
  c.Finish();
  // Any format other than PNG or SVG is named PDF.
  const char* format = options.format == PictureFormat::png   ? "PNG"
                       : options.format == PictureFormat::svg ? "SVG"
                                                              : "PDF";
  return std::to_string(l.width) + "x" + std::to_string(l.height) + " " + format;
}

}  // namespace sheet
