// The air-gap element on a ring meshed in memory: its energy against the
// closed form of a harmonic's, its torque against the derivative of its
// energy with the angle, a uniform field through it, and a sector's share of
// the whole ring's energy.
#include "solve/air_gap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "solve/node_constraints.h"

namespace sheet {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNu = 1 / (4e-7 * kPi);

// A ring of `count` nodes a circle (or count + 1 over a sector) at radii r1
// and r2, the band's triangles between them (region 1), and the rotor's
// fan of triangles from the origin to the inner circle (region 0, moving).
struct RingModel {
  SolverModel model;
  std::vector<unsigned char> moving = {1, 0};
  std::size_t per_circle = 0;
  bool closed = true;
};

RingModel MakeRing(int count, double r1, double r2, double span, double outer_shift = 0.5) {
  RingModel ring;
  ring.closed = span >= 2 * kPi - 1e-12;
  const int on_circle = ring.closed ? count : count + 1;
  ring.per_circle = static_cast<std::size_t>(on_circle);
  SolverModel& m = ring.model;
  m.nodes.push_back({0, 0});
  for (int k = 0; k < on_circle; ++k) {
    const double a = span * k / count;
    m.nodes.push_back({r1 * std::cos(a), r1 * std::sin(a)});
  }
  for (int k = 0; k < on_circle; ++k) {
    // The outer circle's nodes between the inner's, but at the sector's edges.
    double a = span * (k + outer_shift) / count;
    if (!ring.closed && (k == 0 || k == count)) a = span * k / count;
    if (!ring.closed && k == count - 1) a = span * (k + 0.5 * outer_shift) / count;
    m.nodes.push_back({r2 * std::cos(a), r2 * std::sin(a)});
  }
  const auto inner = [&](int k) { return 1 + (k % on_circle); };
  const auto outer = [&](int k) { return 1 + on_circle + (k % on_circle); };
  for (int k = 0; k < count; ++k) {
    m.elements.push_back({3, {0, inner(k), inner(k + 1), 0}, 0});
    m.elements.push_back({3, {inner(k), outer(k), inner(k + 1), 0}, 1});
    m.elements.push_back({3, {inner(k + 1), outer(k), outer(k + 1), 0}, 1});
  }
  m.regions.resize(2);
  return ring;
}

std::vector<double> Trace(const RingModel& ring, double a, double b, double n) {
  std::vector<double> potential(ring.model.nodes.size(), 0.0);
  for (std::size_t node = 1; node < ring.model.nodes.size(); ++node) {
    const PlanePoint& p = ring.model.nodes[node];
    const double theta = std::atan2(p.y, p.x);
    potential[node] = (node <= ring.per_circle ? a : b) * std::cos(n * theta);
  }
  return potential;
}

double HarmonicEnergy(double n, double a, double b, double r1, double r2, double span) {
  const double rho = std::pow(r1 / r2, n);
  return kNu * span * n / (4 * (1 - rho * rho)) *
         ((1 + rho * rho) * (a * a + b * b) - 4 * rho * a * b);
}

TEST(AirGap, EnergyOfAHarmonicIsTheClosedForm) {
  const double r1 = 0.02, r2 = 0.0202;
  RingModel ring = MakeRing(360, r1, r2, 2 * kPi);
  NodeConstraints constraints(ring.model.nodes.size());
  ASSERT_FALSE(constraints.Resolve());
  const AirGap gap(ring.model, 1, ring.moving, kNu, constraints);
  EXPECT_EQ(gap.sectors(), 1);
  EXPECT_TRUE(gap.moving_inside());
  for (const double n : {1.0, 2.0, 6.0}) {
    const std::vector<double> potential = Trace(ring, 1e-3, 0.8e-3, n);
    const double expected = HarmonicEnergy(n, 1e-3, 0.8e-3, r1, r2, 2 * kPi);
    const double error = gap.Energy(potential) / expected - 1;
    std::printf("harmonic %g: energy %.9g J/m, closed form %.9g, relative error %.2e\n", n,
                gap.Energy(potential), expected, error);
    EXPECT_LT(std::fabs(error), 2e-3);
  }
  // A potential the same everywhere stores nothing.
  const std::vector<double> constant(ring.model.nodes.size(), 0.25);
  EXPECT_LT(std::fabs(gap.Energy(constant)), 1e-12 * HarmonicEnergy(1, 0.25, 0, r1, r2, 2 * kPi));
}

TEST(AirGap, TorqueIsMinusTheEnergysDerivativeWithTheAngle) {
  RingModel ring = MakeRing(90, 0.02, 0.0203, 2 * kPi, 0.3);
  NodeConstraints constraints(ring.model.nodes.size());
  ASSERT_FALSE(constraints.Resolve());
  AirGap gap(ring.model, 1, ring.moving, kNu, constraints);
  // Inner and outer traces out of step, so that torque is there.
  std::vector<double> potential = Trace(ring, 1e-3, 0, 2);
  for (std::size_t k = 0; k < potential.size(); ++k) {
    const PlanePoint& p = ring.model.nodes[k];
    if (k > ring.per_circle) potential[k] = 1e-3 * std::sin(2 * std::atan2(p.y, p.x) + 0.3);
  }
  for (const double angle : {0.0, 0.01, 0.37}) {
    const double step = 1e-6;
    gap.Turn(angle + step);
    const double after = gap.Energy(potential);
    gap.Turn(angle - step);
    const double before = gap.Energy(potential);
    gap.Turn(angle);
    const double torque = gap.FieldOf(potential).Torque();
    const double derivative = -(after - before) / (2 * step);
    std::printf("angle %g: torque %.9g N m/m, -dE/dangle %.9g\n", angle, torque, derivative);
    EXPECT_NEAR(torque, derivative, 1e-5 * std::fabs(torque) + 1e-12);
  }
  // The matrix stays symmetric as it turns.
  const std::size_t size = gap.nodes().size();
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      ASSERT_EQ(gap.matrix()[i * size + j], gap.matrix()[j * size + i]);
    }
  }
}

TEST(AirGap, AUniformFieldCrossesTheBandAsItIs) {
  const double b0 = 0.7;
  RingModel ring = MakeRing(180, 0.02, 0.0204, 2 * kPi);
  NodeConstraints constraints(ring.model.nodes.size());
  ASSERT_FALSE(constraints.Resolve());
  const AirGap gap(ring.model, 1, ring.moving, kNu, constraints);
  std::vector<double> potential(ring.model.nodes.size());
  for (std::size_t k = 0; k < potential.size(); ++k) potential[k] = -b0 * ring.model.nodes[k].x;
  const AirGap::Field field = gap.FieldOf(potential);
  for (const double angle : {0.0, 1.0, 2.5}) {
    const double r = 0.0202;
    const auto [bx, by] = field.FluxDensity(r * std::cos(angle), r * std::sin(angle));
    std::printf("at %g rad: B (%.6g, %.6g) T\n", angle, bx, by);
    EXPECT_NEAR(bx, 0, 2e-3 * b0);
    EXPECT_NEAR(by, b0, 2e-3 * b0);
  }
  EXPECT_NEAR(field.Torque(), 0, 1e-9);
}

TEST(AirGap, AnAntiPeriodicSectorHoldsItsShareOfTheRing) {
  const double r1 = 0.02, r2 = 0.0202;
  RingModel whole = MakeRing(240, r1, r2, 2 * kPi);
  NodeConstraints none(whole.model.nodes.size());
  ASSERT_FALSE(none.Resolve());
  const AirGap whole_gap(whole.model, 1, whole.moving, kNu, none);
  RingModel quarter = MakeRing(60, r1, r2, kPi / 2);
  // The sector's last nodes anti-periodic with its first.
  NodeConstraints tied(quarter.model.nodes.size());
  const auto last = static_cast<std::int32_t>(quarter.per_circle);
  tied.Tie(last, 1, -1);
  tied.Tie(2 * last, last + 1, -1);
  ASSERT_FALSE(tied.Resolve());
  const AirGap quarter_gap(quarter.model, 1, quarter.moving, kNu, tied);
  EXPECT_EQ(quarter_gap.sectors(), 4);
  EXPECT_TRUE(quarter_gap.anti_periodic());
  // cos 2 theta changes sign from one quarter to the next.
  const double whole_energy = whole_gap.Energy(Trace(whole, 1e-3, 0.5e-3, 2));
  const double quarter_energy = quarter_gap.Energy(Trace(quarter, 1e-3, 0.5e-3, 2));
  std::printf("whole %.9g J/m, 4 quarters %.9g J/m\n", whole_energy, 4 * quarter_energy);
  EXPECT_NEAR(4 * quarter_energy / whole_energy, 1, 2e-3);
}

}  // namespace
}  // namespace sheet
