/*
 * Builds a smooth, monotone B(H) curve from a material's checked points and evaluates it three
 * ways: B from H, the co-energy (the integral of B dH), and H with dH/dB from B. The constructor
 * checks the points, takes slopes from PointSlopes and turns each interval into a Segment of cubic
 * coefficients in the local offset t. Each Segment also keeps the co-energy summed up to its
 * start, and the B of every point is kept for the inverse. BOfH and CoEnergy find the segment by a
 * binary search on H; Inverse searches the points' B and solves that segment's cubic by bracketed
 * Newton steps. Past the last point all three use the line of slope kMu0.
 */
#include "solve/bh_curve.h"

#include <algorithm>
#include <cmath>

#include "common/fatal_exit.h"
#include "solve/message_numbers.h"
#include "solve/sheet_places.h"

namespace sheet {
namespace {

std::string OfMaterial(const SolverMaterial& material) {
  return "material " + std::to_string(material.number);
}

// Point k (from 0) in Prop.csv, when known.
std::string PointInSheet(const MaterialInSheets& places, std::size_t k) {
  if (k >= places.points.size()) return {};
  return InSheet(kMaterialSheetName, places.points[k]);
}

std::string Between(std::size_t k) {
  return " between points " + std::to_string(k) + " and " + std::to_string(k + 1);
}

// How a value goes from one point to the next, when it does not rise.
std::string NotRising(const char* name, double from, double to) {
  if (from == to) return std::string(name) + " stays at " + Shortest(from);
  return std::string(name) + " falls from " + Shortest(from) + " to " + Shortest(to);
}

// The slopes at the points: Steffen's, which keep each interval's cubic
// monotone (a slope of at most twice either neighbouring secant), with the
// ends as described in the header.
std::vector<double> PointSlopes(const std::vector<BhPoint>& points) {
  const std::size_t n = points.size();
  std::vector<double> width(n - 1), secant(n - 1), slope(n);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    width[i] = points[i + 1].h - points[i].h;
    secant[i] = (points[i + 1].b - points[i].b) / width[i];
  }
  // Each secant is weighted by the width of the other interval, so the nearer point counts more.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double weighted =
        (secant[i - 1] * width[i] + secant[i] * width[i - 1]) / (width[i - 1] + width[i]);
    slope[i] = std::min({weighted, 2 * secant[i - 1], 2 * secant[i]});
  }
  if (n == 2) {
    slope[0] = secant[0];
  } else {
    const double share = width[0] / (width[0] + width[1]);
    const double extrapolated = secant[0] * (1 + share) - secant[1] * share;
    slope[0] = std::clamp(extrapolated, secant[0] / 3, 2 * secant[0]);
  }
  // The end slope is kMu0, so the curve joins its saturated line without a kink, unless twice the
  // last secant is smaller.
  slope[n - 1] = std::min(kMu0, 2 * secant[n - 2]);
  return slope;
}

}  // namespace

// Finiteness is checked for every point before any rise is checked, so a NaN gets its own message.
// Points are named from 1, so Between(k) names points k and k + 1 of the list, and
// PointInSheet(places, k) locates the later of the two.
void CheckRisingPoints(const SolverMaterial& material, const std::string& file,
                       const MaterialInSheets& places) {
  const std::vector<BhPoint>& points = material.points;
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!std::isfinite(points[k].h) || !std::isfinite(points[k].b)) {
      FatalExit({file, 0, 0,
                 OfMaterial(material) + ": point " + std::to_string(k + 1) + " (" +
                     Shortest(points[k].h) + ", " + Shortest(points[k].b) +
                     ") is not a pair of finite numbers" + PointInSheet(places, k)});
    }
  }
  for (std::size_t k = 1; k < points.size(); ++k) {
    const BhPoint& from = points[k - 1];
    const BhPoint& to = points[k];
    // The comparison is strict, so equal H values fail as well.
    if (!(to.h > from.h)) {
      FatalExit({file, 0, 0,
                 OfMaterial(material) + ": H must rise from point to point; " +
                     NotRising("H", from.h, to.h) + Between(k) + PointInSheet(places, k)});
    }
    if (!(to.b > from.b)) {
      FatalExit({file, 0, 0,
                 OfMaterial(material) + ": B must rise with H; " + NotRising("B", from.b, to.b) +
                     Between(k) + PointInSheet(places, k)});
    }
  }
}

BhCurve::BhCurve(const SolverMaterial& material, const std::string& file,
                 const MaterialInSheets& places) {
  CheckRisingPoints(material, file, places);
  const std::vector<BhPoint>& points = material.points;
  const std::vector<double> slope = PointSlopes(points);
  // Sums the integral of B dH over the earlier segments, so each Segment keeps the co-energy at
  // its own start.
  double coenergy = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    Segment segment;
    segment.h = points[i].h;
    segment.width = points[i + 1].h - points[i].h;
    segment.coenergy = coenergy;
    const double w = segment.width;
    const double secant = (points[i + 1].b - points[i].b) / w;
    segment.c[0] = points[i].b;
    segment.c[1] = slope[i];
    // These Hermite coefficients make the cubic reach the next point. At t = w they add up to b +
    // slope·w + (3·secant − 2·slope − next slope)·w + (slope + next slope − 2·secant)·w, which is
    // b + secant·w.
    segment.c[2] = (3 * secant - 2 * slope[i] - slope[i + 1]) / w;
    segment.c[3] = (slope[i] + slope[i + 1] - 2 * secant) / (w * w);
    const double* c = segment.c;
    coenergy += w * (c[0] + w * (c[1] / 2 + w * (c[2] / 3 + w * c[3] / 4)));
    segments_.push_back(segment);
    knot_b_.push_back(points[i].b);
  }
  last_h_ = points.back().h;
  last_b_ = points.back().b;
  last_coenergy_ = coenergy;
  // knot_b_ holds one more entry than segments_, so Inverse can read index + 1.
  knot_b_.push_back(last_b_);
}

// Returns the last segment starting at or below h; an h below the first point maps to segment 0.
std::size_t BhCurve::SegmentOfH(double h) const {
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), h,
                                      [](double value, const Segment& s) { return value < s.h; });
  return after == segments_.begin() ? 0 : static_cast<std::size_t>(after - segments_.begin() - 1);
}

double BhCurve::BOfH(double h) const {
  if (h >= last_h_) return last_b_ + kMu0 * (h - last_h_);
  const Segment& s = segments_[SegmentOfH(h)];
  const double t = h - s.h;
  return s.c[0] + t * (s.c[1] + t * (s.c[2] + t * s.c[3]));
}

double BhCurve::CoEnergy(double h) const {
  if (h >= last_h_) {
    const double t = h - last_h_;
    // The integral of last_b_ + kMu0·t over the part of H beyond the last point.
    return last_coenergy_ + t * (last_b_ + kMu0 * t / 2);
  }
  const Segment& s = segments_[SegmentOfH(h)];
  const double t = h - s.h;
  const double* c = s.c;
  return s.coenergy + t * (c[0] + t * (c[1] / 2 + t * (c[2] / 3 + t * c[3] / 4)));
}

BhCurve::HOfB BhCurve::Inverse(double b) const {
  if (b >= last_b_) return {last_h_ + (b - last_b_) / kMu0, 1 / kMu0};
  const auto after = std::upper_bound(knot_b_.begin(), knot_b_.end(), b);
  const std::size_t index =
      after == knot_b_.begin() ? 0 : static_cast<std::size_t>(after - knot_b_.begin() - 1);
  // A b below the first point's B also lands in segment 0.
  const Segment& s = segments_[std::min(index, segments_.size() - 1)];
  const double* c = s.c;
  // B rises through the interval: Newton's method, kept inside the bracket
  // [low, high] by halving it whenever a step would leave it.
  double low = 0, high = s.width;
  // The first guess for t comes from linear interpolation between the segment's two points.
  double t = s.width * (b - knot_b_[index]) / (knot_b_[index + 1] - knot_b_[index]);
  double slope = c[1];
  for (int step = 0; step < 100; ++step) {
    const double value = c[0] + t * (c[1] + t * (c[2] + t * c[3])) - b;
    slope = c[1] + t * (2 * c[2] + t * 3 * c[3]);
    if (value == 0) break;
    (value < 0 ? low : high) = t;
    double next = t - value / slope;
    if (!(next > low && next < high)) next = (low + high) / 2;
    // Converged once a step is within 1e-15 of the segment's width. The slope is then taken again
    // at the final t, so dH/dB matches the returned H.
    if (std::fabs(next - t) <= 1e-15 * s.width) {
      t = next;
      slope = c[1] + t * (2 * c[2] + t * 3 * c[3]);
      break;
    }
    t = next;
  }
  // At most 100 steps are taken. dH/dB is the reciprocal of the cubic's slope at the root.
  return {s.h + t, 1 / slope};
}

}  // namespace sheet
