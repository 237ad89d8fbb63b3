/*
 * Couples the two circles of a ring-shaped air-gap band about the origin through a dense stiffness
 * matrix built from Fourier harmonics of the node potentials. The constructor checks the band's
 * shape and finds which circle the moving regions hold. It decides whether the mesh is a whole
 * ring or a periodic or anti-periodic sector, orders both circles' nodes by angle and fills, per
 * harmonic, the weights that turn node potentials into coefficients. Turn rebuilds the inner-outer
 * blocks for an angle on a copy of the fixed same-circle blocks. FieldOf takes coefficients from a
 * solution, and its Field gives torque and flux density.
 */
#include "solve/air_gap.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "common/fatal_exit.h"
#include "solve/message_numbers.h"

namespace sheet {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A node lies on a circle within this fraction of the outer radius.
constexpr double kOnCircle = 1e-6;
// A coupling whose rho is below this adds nothing to a double.
constexpr double kNoCoupling = 1e-18;

// Maps atan2 into [0, 2π): the point (0, -1) gives 3π/2 rather than -π/2.
double PolarAngle(const PlanePoint& point) {
  const double angle = std::atan2(point.y, point.x);
  return angle < 0 ? angle + kTwoPi : angle;
}

// The integrals over [0, h] of e^(z t) and of (t / h) e^(z t); a series
// where z h is small and the closed forms would cancel.
void SegmentIntegrals(std::complex<double> z, double h, std::complex<double>& i0,
                      std::complex<double>& i1) {
  // The series sum0 = Σ (zh)^m/(m+1)! and sum1 = Σ (zh)^m/(m!(m+2)) also covers z = 0, the order-0
  // harmonic, where the closed forms divide by zero; there it gives i0 = h and i1 = h/2.
  const std::complex<double> zh = z * h;
  if (std::abs(zh) < 0.5) {
    std::complex<double> power = 1, sum0 = 0, sum1 = 0;
    double factorial = 1;
    for (int m = 0; m < 24; ++m) {
      sum0 += power / (factorial * (m + 1));
      sum1 += power / (factorial * (m + 2));
      power *= zh;
      factorial *= m + 1;
    }
    i0 = h * sum0;
    i1 = h * sum1;
    return;
  }
  const std::complex<double> e = std::exp(zh);
  i0 = (e - 1.0) / z;
  i1 = (e * (zh - 1.0) + 1.0) / (z * zh);
}

}  // namespace

AirGap::AirGap(const SolverModel& model, std::size_t band, const std::vector<unsigned char>& moving,
               double reluctivity, const NodeConstraints& constraints)
    : nu_(reluctivity) {
  const std::string region = "region " + std::to_string(RegionNumber(model, band));
  const auto fail = [&](const std::string& message) {
    FatalExit({"", 0, 0, "the air-gap band, " + region + ", " + message});
  };
  // The band's nodes, and its radii.
  std::vector<unsigned char> in_band(model.nodes.size(), 0);
  // A node belongs to the band when any element of the band region uses it.
  for (const PlaneElement& element : model.elements) {
    if (static_cast<std::size_t>(element.region) != band) continue;
    for (int k = 0; k < element.node_count; ++k) in_band[element.nodes[k]] = 1;
  }
  std::vector<std::int32_t> band_nodes;
  for (std::size_t node = 0; node < in_band.size(); ++node) {
    if (in_band[node]) band_nodes.push_back(static_cast<std::int32_t>(node));
  }
  if (band_nodes.empty()) fail("has no elements");
  r1_ = INFINITY;
  r2_ = 0;
  for (const std::int32_t node : band_nodes) {
    const double r = std::hypot(model.nodes[node].x, model.nodes[node].y);
    r1_ = std::min(r1_, r);
    r2_ = std::max(r2_, r);
  }
  // Radii are compared within 1e-6 of the outer radius, which is 5e-8 m for r2 = 0.05 m.
  const double tolerance = kOnCircle * r2_;
  if (r2_ - r1_ <= tolerance) fail("has no thickness: it must be a ring about the origin");
  std::vector<std::int32_t> inner, outer;
  for (const std::int32_t node : band_nodes) {
    const double r = std::hypot(model.nodes[node].x, model.nodes[node].y);
    if (std::fabs(r - r1_) <= tolerance) {
      inner.push_back(node);
    } else if (std::fabs(r - r2_) <= tolerance) {
      outer.push_back(node);
    } else {
      fail("has node " + std::to_string(node + 1) + " at radius " + Significant(r, 6) +
           " m, on neither of its circles (" + Significant(r1_, 6) + " m and " +
           Significant(r2_, 6) +
           " m): the band must be one element thick, between two circles about the origin");
    }
  }
  // Which circle the moving part holds.
  bool touches_inner = false, touches_outer = false;
  // Elements of moving regions other than the band mark the circle that their band nodes lie on. A
  // node that is not on the inner circle counts as outer, since every band node was classified
  // above.
  for (const PlaneElement& element : model.elements) {
    const auto r = static_cast<std::size_t>(element.region);
    if (r == band || !moving[r]) continue;
    for (int k = 0; k < element.node_count; ++k) {
      const std::int32_t node = element.nodes[k];
      if (!in_band[node]) continue;
      const double radius = std::hypot(model.nodes[node].x, model.nodes[node].y);
      (std::fabs(radius - r1_) <= tolerance ? touches_inner : touches_outer) = true;
    }
  }
  if (!touches_inner && !touches_outer) fail("touches no moving region");
  if (touches_inner && touches_outer) {
    fail("touches moving regions on both its circles: the moving part must lie on one side");
  }
  moving_inside_ = touches_inner;

  // The circles' nodes by polar angle; a sector begins after the widest gap.
  const auto by_angle = [&](std::vector<std::int32_t>& ring) {
    std::sort(ring.begin(), ring.end(), [&](std::int32_t a, std::int32_t b) {
      return PolarAngle(model.nodes[a]) < PolarAngle(model.nodes[b]);
    });
  };
  by_angle(inner);
  by_angle(outer);
  if (inner.size() < 3 || outer.size() < 3) fail("has fewer than 3 nodes on a circle");
  std::size_t after_gap = 0;
  double widest = 0;
  // The gap before node k runs from its cyclic predecessor. For k = 0 that predecessor is the last
  // node, so the difference is negative and 2π is added. For a 90° sector with nodes from 0° to
  // 90°, the widest gap is 270°, before the 0° node, which the rotate puts first.
  for (std::size_t k = 0; k < inner.size(); ++k) {
    const double from = PolarAngle(model.nodes[inner[(k + inner.size() - 1) % inner.size()]]);
    double gap = PolarAngle(model.nodes[inner[k]]) - from;
    if (gap <= 0) gap += kTwoPi;
    if (gap > widest) {
      widest = gap;
      after_gap = k;
    }
  }
  std::rotate(inner.begin(), inner.begin() + static_cast<std::ptrdiff_t>(after_gap), inner.end());
  const std::int32_t first = inner.front(), last = inner.back();
  // The edges are tied when the first and last inner nodes are both free and share one constraint
  // root; differing signs then make them anti-periodic.
  const bool tied = !constraints.fixed(first) && !constraints.fixed(last) &&
                    constraints.root(first) == constraints.root(last);
  bool closed = true;
  if (tied) {
    closed = false;
    start_ = PolarAngle(model.nodes[first]);
    span_ = kTwoPi - widest;
    // A 90° span gives whole = 4. The span must divide a turn into at least 2 parts, within a
    // relative 1e-6.
    const double whole = kTwoPi / span_;
    sectors_ = static_cast<int>(std::lround(whole));
    if (sectors_ < 2 || std::fabs(whole - sectors_) > 1e-6 * whole) {
      fail("spans " + Significant(span_ * 180 / std::numbers::pi, 6) +
           " deg, which is no whole part of a turn");
    }
    anti_periodic_ = constraints.sign(first) != constraints.sign(last);
  } else {
    // The whole ring: no gap much wider than the others.
    const double mean = kTwoPi / static_cast<double>(inner.size());
    // An untied ring fails on a gap wider than both four times the mean and 0.2 rad: with 36 nodes
    // the mean is 10°, so a 45° gap fails.
    if (widest > 4 * mean && widest > 0.2) {
      fail("has a gap of " + Significant(widest * 180 / std::numbers::pi, 6) +
           " deg between nodes " + std::to_string(last + 1) + " and " + std::to_string(first + 1) +
           " whose edges are not tied: a sector's edges must be periodic or anti-periodic "
           "(Bnd.csv)");
    }
    start_ = 0;
    span_ = kTwoPi;
    sectors_ = 1;
  }
  // The outer circle from the same edge.
  const auto relative = [&](std::int32_t node) {
    // Angles are measured from the first edge. In a sector, a node just before that edge, which
    // would otherwise wrap to nearly 2π, is wrapped back and clamped to 0.
    double angle = PolarAngle(model.nodes[node]) - start_;
    if (angle < -1e-9) angle += kTwoPi;
    if (!closed && angle > span_ + 1e-6) angle -= kTwoPi;
    return std::max(angle, 0.0);
  };
  const auto from_edge = [&](std::vector<std::int32_t>& ring) {
    std::stable_sort(ring.begin(), ring.end(),
                     [&](std::int32_t a, std::int32_t b) { return relative(a) < relative(b); });
  };
  if (closed) from_edge(inner);
  from_edge(outer);
  if (!closed) {
    const double end = relative(outer.back());
    // Both circles of a sector must run from edge to edge within 1e-6 rad.
    if (relative(outer.front()) > 1e-6 || std::fabs(end - span_) > 1e-6) {
      fail("has circles that do not span the same sector");
    }
  }

  // The harmonics: up to half the finer circle's node count, the most its
  // nodes tell apart. Beyond, a piecewise-linear trace's harmonics are
  // those of its kinks, which move against the other circle's as the part
  // turns and would add a ripple of the node pitch to the torque.
  const std::size_t count = std::max<std::size_t>(std::max(inner.size(), outer.size()) / 2, 1);
  const double base = kTwoPi / span_;
  for (std::size_t k = 0; k < count; ++k) {
    // Orders are multiples of 2π/span: 0, 4, 8, … for a 90° sector. Anti-periodic sectors use 2,
    // 6, 10, … and have no order 0. rho = (r1/r2)^n falls as the order rises.
    const double n =
        anti_periodic_ ? (static_cast<double>(k) + 0.5) * base : static_cast<double>(k) * base;
    orders_.push_back(n);
    rho_.push_back(std::pow(r1_ / r2_, n));
  }
  std::vector<double> inner_angles, outer_angles;
  for (const std::int32_t node : inner) inner_angles.push_back(relative(node));
  for (const std::int32_t node : outer) outer_angles.push_back(relative(node));
  if (!closed) {
    // A sector's end nodes are pinned exactly to its edges, 0 and span_.
    inner_angles.front() = outer_angles.front() = 0;
    inner_angles.back() = outer_angles.back() = span_;
  }
  FillCircle(inner, inner_angles, closed, g_inner_);
  FillCircle(outer, outer_angles, closed, g_outer_);
  // nodes_ holds the inner circle first, then the outer; the matrix's rows and columns follow this
  // order, with inner_count_ as the split.
  inner_count_ = inner.size();
  nodes_ = std::move(inner);
  nodes_.insert(nodes_.end(), outer.begin(), outer.end());

  // The circles' own blocks, which turning leaves as they are.
  const std::size_t size = nodes_.size();
  still_.assign(size * size, 0.0);
  const double log_ratio = std::log(r2_ / r1_);
  for (std::size_t k = 0; k < orders_.size(); ++k) {
    const double n = orders_[k];
    // Per order, this factor scales Re(g_i conj g_j) within each circle; order 0 uses ν span /
    // ln(r2/r1).
    const double own =
        n == 0 ? nu_ * span_ / log_ratio
               : nu_ * span_ * n * (1 + rho_[k] * rho_[k]) / (2 * (1 - rho_[k] * rho_[k]));
    const auto add_block = [&](const std::vector<Complex>& g, std::size_t circle_count,
                               std::size_t offset) {
      const Complex* row = g.data() + k * circle_count;
      for (std::size_t i = 0; i < circle_count; ++i) {
        for (std::size_t j = 0; j < circle_count; ++j) {
          still_[(offset + i) * size + offset + j] +=
              own * (row[i].real() * row[j].real() + row[i].imag() * row[j].imag());
        }
      }
    };
    add_block(g_inner_, inner_count_, 0);
    add_block(g_outer_, size - inner_count_, inner_count_);
  }
  Turn(0);
}

void AirGap::FillCircle(std::span<const std::int32_t> ring, std::span<const double> angles,
                        bool closed, std::vector<Complex>& g) const {
  // Row k holds, for each node, its weight in the order-k coefficient of the piecewise-linear
  // trace. Each segment gives its start node the integral against (1 - t/h) and its end node the
  // integral against t/h, scaled by 1/span for order 0 and 2/span otherwise.
  const std::size_t count = ring.size();
  g.assign(orders_.size() * count, Complex(0, 0));
  // A whole ring has a closing segment from the last node back to the first, whose end angle is
  // raised by 2π; a sector has count - 1 segments.
  const std::size_t segments = closed ? count : count - 1;
  for (std::size_t k = 0; k < orders_.size(); ++k) {
    const double n = orders_[k];
    const double scale = (n == 0 ? 1.0 : 2.0) / span_;
    const Complex z(0, -n);
    Complex* row = g.data() + k * count;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::size_t a = s, b = (s + 1) % count;
      const double from = angles[a];
      const double to = b == 0 ? angles[0] + kTwoPi : angles[b];
      Complex i0, i1;
      SegmentIntegrals(z, to - from, i0, i1);
      const Complex phase = std::exp(z * from) * scale;
      row[a] += phase * (i0 - i1);
      row[b] += phase * i1;
    }
  }
}

void AirGap::Turn(double angle) {
  angle_ = angle;
  // Starting from the same-circle blocks on each call keeps repeated turns from accumulating.
  matrix_ = still_;
  const std::size_t size = nodes_.size();
  const std::size_t outer_count = size - inner_count_;
  const double log_ratio = std::log(r2_ / r1_);
  // The inner circle turns by `angle` against the outer, or the outer by it.
  const double turn = moving_inside_ ? angle : -angle;
  std::vector<Complex> weighted(inner_count_);
  for (std::size_t k = 0; k < orders_.size(); ++k) {
    const double n = orders_[k], rho = rho_[k];
    // Orders with rho below 1e-18 are skipped; order 0 has rho 1 and is always kept.
    if (n != 0 && rho < kNoCoupling) continue;
    const double coupling =
        n == 0 ? -nu_ * span_ / log_ratio : -nu_ * span_ * n * rho / (1 - rho * rho);
    // The phase e^(-i n turn) brings the inner coefficients into the outer circle's frame, and the
    // coupling fills the block of inner rows and outer columns.
    const Complex phase = std::polar(coupling, -n * turn);
    const Complex* gi = g_inner_.data() + k * inner_count_;
    const Complex* go = g_outer_.data() + k * outer_count;
    for (std::size_t i = 0; i < inner_count_; ++i) weighted[i] = phase * gi[i];
    for (std::size_t i = 0; i < inner_count_; ++i) {
      double* row = matrix_.data() + i * size + inner_count_;
      const double wr = weighted[i].real(), wi = weighted[i].imag();
      for (std::size_t o = 0; o < outer_count; ++o) {
        row[o] += wr * go[o].real() + wi * go[o].imag();
      }
    }
  }
  // Mirrors that block into the lower-left, so the matrix stays symmetric.
  for (std::size_t i = 0; i < inner_count_; ++i) {
    for (std::size_t o = 0; o < outer_count; ++o) {
      matrix_[(inner_count_ + o) * size + i] = matrix_[i * size + inner_count_ + o];
    }
  }
}

AirGap::Field AirGap::FieldOf(std::span<const double> potential) const {
  const std::size_t outer_count = nodes_.size() - inner_count_;
  Field c;
  c.gap_ = this;
  c.inner_.assign(orders_.size(), Complex(0, 0));
  c.outer_.assign(orders_.size(), Complex(0, 0));
  // Each circle's coefficients are rotated by the angle only when that circle moves. The Field
  // keeps a pointer to this AirGap, which must outlive it.
  const double turn = moving_inside_ ? angle_ : 0.0;
  const double outer_turn = moving_inside_ ? 0.0 : angle_;
  for (std::size_t k = 0; k < orders_.size(); ++k) {
    const Complex* gi = g_inner_.data() + k * inner_count_;
    const Complex* go = g_outer_.data() + k * outer_count;
    Complex u = 0, v = 0;
    for (std::size_t i = 0; i < inner_count_; ++i) u += gi[i] * potential[nodes_[i]];
    for (std::size_t o = 0; o < outer_count; ++o) {
      v += go[o] * potential[nodes_[inner_count_ + o]];
    }
    c.inner_[k] = u * std::polar(1.0, -orders_[k] * turn);
    c.outer_[k] = v * std::polar(1.0, -orders_[k] * outer_turn);
  }
  return c;
}

double AirGap::Energy(std::span<const double> potential) const {
  const std::size_t size = nodes_.size();
  double energy = 0;
  for (std::size_t i = 0; i < size; ++i) {
    double row = 0;
    // Computes ½ aᵀ M a over the band's node potentials, using the matrix of the last Turn.
    for (std::size_t j = 0; j < size; ++j) row += matrix_[i * size + j] * potential[nodes_[j]];
    energy += potential[nodes_[i]] * row;
  }
  return energy / 2;
}

double AirGap::Field::Torque() const {
  const AirGap& g = *gap_;
  double torque = 0;
  for (std::size_t k = 0; k < g.orders_.size(); ++k) {
    const double n = g.orders_[k], rho = g.rho_[k];
    // Order 0 carries no torque. Each other order adds ν span n² rho/(1 - rho²) Im(u conj v), and
    // the sign flips when the outer circle moves.
    if (n == 0 || rho < kNoCoupling) continue;
    torque +=
        g.nu_ * g.span_ * n * n * rho / (1 - rho * rho) * (inner_[k] * std::conj(outer_[k])).imag();
  }
  return g.moving_inside_ ? torque : -torque;
}

std::array<double, 2> AirGap::Field::FluxDensity(double x, double y) const {
  const AirGap& g = *gap_;
  const double r1_ = g.r1_, r2_ = g.r2_;
  const double r = std::hypot(x, y);
  // theta is measured from the first edge, as the coefficients are.
  const double theta = std::atan2(y, x) - g.start_;
  double da_dtheta = 0, r_da_dr = 0;
  for (std::size_t k = 0; k < g.orders_.size(); ++k) {
    const double n = g.orders_[k], rho = g.rho_[k];
    const Complex u = inner_[k], v = outer_[k];
    if (n == 0) {
      r_da_dr += (v - u).real() / std::log(r2_ / r1_);
      continue;
    }
    const double p = std::pow(r / r2_, n), q = std::pow(r1_ / r, n);
    const double d = 1 - rho * rho;
    // f takes the value u on the inner circle and v on the outer: at r = r1, p = rho and q = 1
    // give f = u; at r = r2, p = 1 and q = rho give f = v. rf is r df/dr.
    const Complex f = (u * (q - rho * p) + v * (p - rho * q)) / d;
    const Complex rf = n * (u * (-q - rho * p) + v * (p + rho * q)) / d;
    const Complex e = std::polar(1.0, n * theta);
    da_dtheta += (Complex(0, n) * f * e).real();
    r_da_dr += (rf * e).real();
  }
  // B_r = (1/r) dA/dtheta, B_theta = -dA/dr.
  const double br = da_dtheta / r, bt = -r_da_dr / r;
  const double c0 = x / r, s0 = y / r;
  return {br * c0 - bt * s0, br * s0 + bt * c0};
}

}  // namespace sheet
