// A soft material's B-H curve, from its points (H in A/m, B in T).
//
// The points must start at (0, 0) with H and B rising from each point to the
// next. Between them B(H) is a monotone cubic (Hermite, with Steffen's
// slopes, which never overshoot), so B rises smoothly with H; past the last
// point it goes on as a straight line of slope mu0 (that of vacuum), where
// the material is saturated. The slope at the last point is mu0 too where
// the last interval allows it, so that the curve joins its continuation
// smoothly, and the slope at (0, 0) is never below a third of the first
// interval's, so that the reluctivity stays finite at B = 0.
//
// A Newton solve needs the inverse: H(B) and dH/dB for each B, found on the
// cubic itself (so the tangent is exact for this curve), and the energy
// density, the integral of H dB from 0 to B.
#pragma once

#include <string>
#include <vector>

#include "solve/solver_model.h"

namespace sheet {

inline constexpr double kMu0 = 1.25663706212e-6;  // H/m

class BhCurve {
 public:
  // The material's points, checked: a failure names the material (and the
  // point) in `file`. Takes three points or more (two make a linear law).
  // `places`: where the points stand in Prop.csv, for the messages.
  BhCurve(const SolverMaterial& material, const std::string& file,
          const MaterialInSheets& places = MaterialInSheets{});

  double BOfH(double h) const;  // h >= 0

  struct HOfB {
    double h = 0;
    double dh_db = 0;
  };
  HOfB Inverse(double b) const;  // b >= 0

  // The integral of H dB from 0 to b: the energy stored per unit volume.
  double Energy(double b) const { return Energy(b, Inverse(b).h); }
  // The same when H(b) is known.
  double Energy(double b, double h) const { return b * h - CoEnergy(h); }

  // dH/dB at B = 0: the reluctivity of weak fields.
  double initial_reluctivity() const { return 1 / segments_.front().c[1]; }

 private:
  // B = c0 + c1 t + c2 t^2 + c3 t^3 for H = h + t, 0 <= t <= width; the
  // co-energy is the integral of B dH from 0 to h.
  struct Segment {
    double h = 0, width = 0, coenergy = 0;
    double c[4] = {0, 0, 0, 0};
  };
  // The integral of B dH from 0 to h.
  double CoEnergy(double h) const;
  std::size_t SegmentOfH(double h) const;

  std::vector<Segment> segments_;
  std::vector<double> knot_b_;  // B at each point
  double last_h_ = 0, last_b_ = 0, last_coenergy_ = 0;
};

// Checks that a curve's points are finite, and that H and B rise from each
// point to the next; a failure names the material and the points.
void CheckRisingPoints(const SolverMaterial& material, const std::string& file,
                       const MaterialInSheets& places = MaterialInSheets{});

}  // namespace sheet
