// What each region is made of, as the Newton solve uses it: a linear law
// (a curve of two points, (0, 0) and (H1, B1): mu = B1 / H1), a nonlinear
// B-H curve, or a magnet; and the current density of its coil, the region's
// ampere-turns spread evenly over its area (its cross-section in an
// axisymmetric model).
//
// Respond gives, for a flux density B, the field H, the tangent dH/dB (the
// differential reluctivity, a symmetric 2 x 2 matrix)
//   linear:    H = nu B,              dH/dB = nu I
//   curve:     H = nu(|B|) B,         dH/dB = nu I + (dH/d|B| - nu) b b^T (b = B / |B|)
//   magnet:    H = nu (B - Br d),     dH/dB = nu I
// and the energy density, the integral of H dB from 0 to B (J/m^3); for a
// magnet that of B - Br d under its linear law.
#pragma once

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "solve/bh_curve.h"
#include "solve/shell_transformation.h"
#include "solve/solver_model.h"

namespace sheet {

enum class LawKind { linear, curve, magnet };

struct RegionLaw {
  LawKind kind = LawKind::linear;
  double reluctivity = 1 / kMu0;            // linear and magnet
  const BhCurve* curve = nullptr;           // curve
  double remanence_x = 0, remanence_y = 0;  // magnet: Br d
  // A magnet whose direction turns with the polar angle theta about the
  // origin (Machine.csv): at (x, y) it is Br d turned by turns x theta.
  int turns = 0;
  double current_density = 0;  // A/m^2
  // An open boundary's shell: air whose reluctivity the map makes a tensor
  // that varies from point to point (solve/shell_transformation.h).
  const ShellTransformation* shell = nullptr;
  // A machine's air-gap band, whose air-gap element (solve/air_gap.h) stands
  // for its elements: they carry nothing of their own.
  bool air_gap = false;
};

struct RegionLaws {
  std::vector<RegionLaw> laws;  // per region
  std::vector<double> area;     // per region, m^2 of its elements, summed in element order
  std::deque<BhCurve> curves;   // the laws point into it
  bool nonlinear = false;       // whether any region used has a curve
  std::unique_ptr<ShellTransformation> shell;  // the shell's law points to it
};

// Checks the regions that elements use and their materials; `areas` are the
// elements' areas. A failure names the region in model.files.regions, or the
// material (and its points) in model.files.curves.
RegionLaws BuildRegionLaws(const SolverModel& model, const std::vector<double>& areas);

struct FieldResponse {
  double hx = 0, hy = 0;             // A/m
  double txx = 0, txy = 0, tyy = 0;  // dH/dB, m/H
  double energy = 0;                 // J/m^3
};

inline void Respond(const RegionLaw& law, double bx, double by, FieldResponse& response) {
  if (law.kind != LawKind::curve) {
    const double nu = law.reluctivity;
    const double dx = bx - law.remanence_x, dy = by - law.remanence_y;
    response.hx = nu * dx;
    response.hy = nu * dy;
    response.txx = response.tyy = nu;
    response.txy = 0;
    response.energy = nu * (dx * dx + dy * dy) / 2;
    return;
  }
  const double b = std::sqrt(bx * bx + by * by);
  if (b == 0) {
    response.hx = response.hy = 0;
    response.txx = response.tyy = law.curve->initial_reluctivity();
    response.txy = 0;
    response.energy = 0;
    return;
  }
  const BhCurve::HOfB inverse = law.curve->Inverse(b);
  const double nu = inverse.h / b;
  const double extra = (inverse.dh_db - nu) / (b * b);
  response.hx = nu * bx;
  response.hy = nu * by;
  response.txx = nu + extra * bx * bx;
  response.txy = extra * bx * by;
  response.tyy = nu + extra * by * by;
  response.energy = law.curve->Energy(b, inverse.h);
}

// Respond at the point (x, y) of the model, where a shell's law differs from
// point to point.
inline void RespondAt(const RegionLaw& law, double x, double y, bool axisymmetric, double bx,
                      double by, FieldResponse& response) {
  if (law.shell == nullptr) {
    if (law.turns == 0) {
      Respond(law, bx, by, response);
      return;
    }
    RegionLaw turned = law;
    const double angle = law.turns * std::atan2(y, x);
    const double c = std::cos(angle), s = std::sin(angle);
    turned.remanence_x = c * law.remanence_x - s * law.remanence_y;
    turned.remanence_y = s * law.remanence_x + c * law.remanence_y;
    Respond(turned, bx, by, response);
    return;
  }
  const ShellTransformation::Tensor t = law.shell->RelativeReluctivity(x, y, axisymmetric);
  const double nu = law.reluctivity;
  response.txx = nu * t.xx;
  response.txy = nu * t.xy;
  response.tyy = nu * t.yy;
  response.hx = response.txx * bx + response.txy * by;
  response.hy = response.txy * bx + response.tyy * by;
  response.energy = (response.hx * bx + response.hy * by) / 2;
}

}  // namespace sheet
