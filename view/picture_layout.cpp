/*
 * Computes the pixel places of the picture's parts: PlanLayout fixes the title, the plot area and
 * the side panel, and the other planners read that layout to place the scale bar, the colour bar
 * with its ticks and keys, and the legend rows. FitModel and FitWindow produce the transform from
 * model coordinates to plot pixels. FitWindow also shrinks and recentres the layout's plot, so any
 * plan that reads plot_x, plot_y, plot_width or plot_height must be made after it.
 */
#include "view/picture_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sheet {
namespace {

// Below the plot: the scale bar and its label.
constexpr double kScaleBarRoom = 28;

}  // namespace

// The infinite starting bounds make the first finite value both low and high; NaN and infinities
// are skipped, so the range stays empty if only they arrive.
void ValueRange::Take(double value) {
  if (!std::isfinite(value)) return;
  low = std::min(low, value);
  high = std::max(high, value);
}

PictureLayout PlanLayout(int width, int height, bool legend) {
  PictureLayout l;
  l.width = width;
  l.height = height;
  // Example: 1200x900 gives unit 1, and 2400x900 also gives 1, because the height ratio is
  // smaller.
  l.unit = std::min(width / 1200.0, height / 900.0);
  l.margin = 16 * l.unit;
  l.title_size = 22 * l.unit;
  l.text_size = 14 * l.unit;
  l.title = {l.margin, l.margin + l.title_size};
  l.subject_right = width - l.margin;
  // At 1200x900 without a legend: margin 16, title baseline at 38, plot_y = 56, plot_width = 1200
  // - 170 - 32 = 998, plot_height = 900 - 56 - 16 - 28 = 800, and panel_x = 16 + 998 + 24 = 1038.
  const double panel_width = (legend ? 300 : 170) * l.unit;
  l.plot_x = static_cast<int>(std::lround(l.margin));
  l.plot_y = static_cast<int>(std::lround(l.title.y + 18 * l.unit));
  l.plot_width = std::max(1, static_cast<int>(width - panel_width - 2 * l.margin));
  l.plot_height =
      std::max(1, static_cast<int>(height - l.plot_y - l.margin - kScaleBarRoom * l.unit));
  l.panel_x = l.plot_x + l.plot_width + 24 * l.unit;
  l.panel_right = width - l.margin / 2;
  return l;
}

ModelTransform FitModel(const ValueRange& x, const ValueRange& y, int width, int height) {
  ModelTransform f;
  if (x.empty() || y.empty()) return f;
  const double dx = x.high - x.low;
  const double dy = y.high - y.low;
  // A little room so that the outline is not cut at the plot's edge.
  const double room = 2.0;
  // A zero extent gives infinity here, so the min picks the other direction's scale; if both are
  // zero, the check below resets the scale to 1.
  const double sx = dx > 0 ? (width - 2 * room) / dx : std::numeric_limits<double>::infinity();
  const double sy = dy > 0 ? (height - 2 * room) / dy : std::numeric_limits<double>::infinity();
  f.scale = std::min(sx, sy);
  if (!std::isfinite(f.scale) || f.scale <= 0) f.scale = 1.0;
  f.x_min = x.low;
  f.y_max = y.high;
  // Centres the scaled box. Example: x 0..100, y 0..50 in 998x800 gives sx = 9.94 and sy = 15.92,
  // so scale = 9.94, left = 2 and top = 151.5.
  f.left = (width - dx * f.scale) / 2;
  f.top = (height - dy * f.scale) / 2;
  return f;
}

ModelTransform FitWindow(const ValueRange& x, const ValueRange& y, PictureLayout& l) {
  const double dx = x.high - x.low;
  const double dy = y.high - y.low;
  ModelTransform f;
  // Divides by dx and dy without a guard, relying on the caller's promise that both are above
  // zero.
  f.scale = std::min(l.plot_width / dx, l.plot_height / dy);
  if (!std::isfinite(f.scale) || f.scale <= 0) f.scale = 1.0;
  f.x_min = x.low;
  f.y_max = y.high;
  // The window's pixel size at the chosen scale, clamped so rounding can never exceed the planned
  // plot or fall below one pixel.
  const int width = std::clamp(static_cast<int>(std::lround(dx * f.scale)), 1, l.plot_width);
  const int height = std::clamp(static_cast<int>(std::lround(dy * f.scale)), 1, l.plot_height);
  // Integer halving of the spare room keeps the shrunk plot centred within a pixel of the planned
  // plot's centre.
  l.plot_x += (l.plot_width - width) / 2;
  l.plot_y += (l.plot_height - height) / 2;
  l.plot_width = width;
  l.plot_height = height;
  return f;
}

RoundLength RoundLengthNear(double target) {
  // The mantissa lies in [1, 10). Example: 37 gives exponent 1 and mantissa 3.7, which falls
  // between sqrt(10) and sqrt(50), so 5 and a length of 50.
  int exponent = static_cast<int>(std::floor(std::log10(target)));
  const double mantissa = target / std::pow(10.0, exponent);
  // The nearest of 1, 2, 5 and 10 by ratio: the bounds are their geometric
  // means.
  int digit = mantissa < std::sqrt(2.0)    ? 1
              : mantissa < std::sqrt(10.0) ? 2
              : mantissa < std::sqrt(50.0) ? 5
                                           : 10;
  // A mantissa of at least sqrt(50) rounds to 10, written as 1 at the next power. For example, 8
  // becomes 10 with the label "10".
  if (digit == 10) {
    digit = 1;
    ++exponent;
  }
  RoundLength r;
  r.length = digit * std::pow(10.0, exponent);
  const char d = static_cast<char>('0' + digit);
  if (exponent >= 0 && exponent <= 5) {
    r.label.push_back(d);
    r.label.append(static_cast<std::size_t>(exponent), '0');
  } else if (exponent < 0 && exponent >= -5) {
    r.label = "0.";
    r.label.append(static_cast<std::size_t>(-exponent - 1), '0');
    r.label.push_back(d);
  } else {
    char text[16];
    // Outside 1e-5 to 1e5 the exponent has a sign and at least two digits, as in "1e+07".
    std::snprintf(text, sizeof text, "%de%+03d", digit, exponent);
    r.label = text;
  }
  return r;
}

ScaleBarPlan PlanScaleBar(const PictureLayout& l, double scale, double left, double right,
                          double bottom) {
  ScaleBarPlan plan;
  // A model of no width is measured by the plot's.
  double drawn = right - left;
  // The negated comparison also catches a NaN width; the plot's width and left edge stand in.
  if (!(drawn >= 1.0)) {
    drawn = l.plot_width;
    left = l.plot_x;
  }
  // Example: 994 px drawn at scale 9.94 is 100 model units; a fifth of that is 20, so the bar is
  // 20 long and 198.8 px wide.
  plan.length = RoundLengthNear(drawn / scale / 5);
  // 12 units below whichever is higher on the page: the model's lowest pixel or the plot's bottom.
  const double y = std::min(bottom, static_cast<double>(l.plot_y + l.plot_height)) + 12 * l.unit;
  plan.from = {left, y};
  plan.to = {left + plan.length.length * scale, y};
  plan.tick = 4 * l.unit;
  plan.label = {plan.to.x + 8 * l.unit, y + 5 * l.unit};
  return plan;
}

double BarFraction(const ValueRange& range, double value) {
  // An empty range or one of no width yields span 0, so every value maps to the middle. Example:
  // range 0..2 and value 0.5 give 0.25.
  const double span = range.empty() || !(range.high > range.low) ? 0.0 : range.high - range.low;
  return span > 0 ? (value - range.low) / span : 0.5;
}

std::string TickLabel(double value) {
  char text[32];
  // General format with precision 3 rounds to three significant digits, e.g. 1.2345 becomes
  // "1.23".
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3);
  return std::string(text, end.ptr);
}

ColourBarPlan PlanColourBar(const PictureLayout& l, const ValueRange& magnitudes,
                            bool element_without_result) {
  ColourBarPlan plan;
  const double x = l.panel_x;
  plan.heading = {x, l.plot_y + 16 * l.unit};
  // The bar is 60% of the plot's height, but never under 40 px.
  plan.bar = {x, l.plot_y + 36 * l.unit, 22 * l.unit, std::max(40.0, l.plot_height * 0.6)};
  const double right = x + plan.bar.width;
  const double bottom = plan.bar.y + plan.bar.height;
  plan.tick_end = right + 5 * l.unit;
  plan.empty_note = {x, bottom + 24 * l.unit};
  const ValueRange& r = magnitudes;
  if (!r.empty()) {
    // Tick k sits at fraction k/4, measured up from the bar's bottom, so the first tick is the low
    // end. A one-point range gets one tick at the bottom.
    const int ticks = r.high > r.low ? 5 : 1;
    for (int k = 0; k < ticks; ++k) {
      const double f = ticks == 1 ? 0.0 : static_cast<double>(k) / (ticks - 1);
      const double y = plan.bar.y + plan.bar.height * (1.0 - f);
      plan.ticks.push_back({r.low + f * (r.high - r.low), y, {right + 8 * l.unit, y + 5 * l.unit}});
    }
  }
  // The keys below the bar, one line each.
  double y = bottom + 48 * l.unit;
  // The no-result key takes the first line when present and pushes the flux-line key 24 units
  // lower.
  if (element_without_result) {
    plan.no_result_key = true;
    plan.no_result_swatch = {x, y - 12 * l.unit, plan.bar.width, 14 * l.unit};
    plan.no_result_label = {right + 8 * l.unit, y};
    y += 24 * l.unit;
  }
  plan.flux_key_from = {x, y - 5 * l.unit};
  plan.flux_key_to = {right, y - 5 * l.unit};
  plan.flux_key_label = {right + 8 * l.unit, y};
  return plan;
}

ColourBarStrip StripOf(const ColourBarPlan& plan, int k) {
  const Box& bar = plan.bar;
  // Strip k's top is at k/256 of the bar, and its height gets an extra 0.5 px of overlap. Its
  // colour fraction is taken at the strip's middle, counted from the bottom, so strip 0 (the top)
  // gets 1 - 0.5/256.
  return {{bar.x, bar.y + bar.height * k / kColourBarStrips, bar.width,
           bar.height / kColourBarStrips + 0.5},
          1.0 - (k + 0.5) / kColourBarStrips};
}

LegendPlan PlanLegend(const PictureLayout& l, std::size_t entries) {
  LegendPlan plan;
  const double line_height = 22 * l.unit;
  const double box = 14 * l.unit;
  double y = l.plot_y + 8 * l.unit;
  // The lines that fit above the bottom margin; at least one.
  const std::size_t room =
      static_cast<std::size_t>(std::max(1.0, (l.height - l.margin - y) / line_height));
  // When entries overflow, one line is given up to the "left out" count. Example: room 10 and 15
  // entries give 9 rows and left_out 6. With room 1, no rows are drawn, only the count.
  const std::size_t shown = entries > room ? room - 1 : entries;
  for (std::size_t n = 0; n < shown; ++n) {
    plan.rows.push_back(
        {{l.panel_x, y + 2 * l.unit, box, box}, {l.panel_x + box + 8 * l.unit, y + box}});
    y += line_height;
  }
  if (shown < entries) {
    plan.left_out = entries - shown;
    plan.left_out_label = {l.panel_x, y + box};
  }
  return plan;
}

}  // namespace sheet
