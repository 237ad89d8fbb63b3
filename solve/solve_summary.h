// A summary of a solve, per region, per group of regions and over the whole
// model: its area, ampere-turns, stored energy and co-energy, |B|, the flux
// per turn, and the force and torque on it.
//
// Energy and co-energy integrate each region's law over its elements at the
// solve's quadrature points (2 pi r weighted in an axisymmetric model):
//   linear     w = B^2 / 2 mu,                 w' = mu H^2 / 2
//   curve      w = integral of H dB from 0,    w' = B H - w
//   magnet     w = nu |B - Br|^2 / 2,          w' = |B|^2 / 2 mu
// A magnet's energy is counted from its remanent state (B = Br, H = 0), its
// co-energy from its coercive point (B = 0, H = -Hc), where both are zero:
// w' = mu H^2 / 2 + Br . H + nu Br^2 / 2, never negative. Its part
// nu Br^2 / 2 is the same at any angle of a rigid magnet, so the co-energy's
// derivative with the angle, at fixed currents, is still the torque.
//
// The force on a region is the virtual work of moving it rigidly, in its
// weighted stress form: g is 1 on the region's nodes and 0 elsewhere,
// interpolated by the shape functions, and
//   F = -integral of T grad g,
//   torque = -integral of (x (T grad g)_y - y (T grad g)_x)
// over the elements about it, with T = H B^T - w' I the stress of each
// element's own law (solve/nodal_forces.h). A node that regions share goes
// to one of them: a magnet before iron before a region of mu0, a coil before
// a region without current (shared equally between equals); so the forces of
// all regions add up to 0, and a region in air has all its nodes. A coil of
// mu0 that touches a magnet or iron gets its Lorentz force J x B, and the
// rest of its nodes' force goes to the magnet or iron (solve/force_sharing.h).
// A group's force is that of its regions. An axisymmetric part's force is
// along the axis alone, weighted by 2 pi r; its radial force and torque are
// 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"

namespace sheet {

struct RegionSummary {
  std::string label;          // the region number ("3"), a group ("group 2+5"), or "total"
  std::string kind;           // "COIL", "PMAG" or ""; "group" for a group; "" for total
  std::int32_t material = 0;  // the user's material number; 0: none (groups, total)
  double area = 0;            // m2 of the cross-section
  double ampere_turns = 0;    // A
  double energy = 0;          // J/m planar, J axisymmetric (whole ring)
  double coenergy = 0;        // same units
  // The magnets' nu Br^2 / 2 over their volume, which the co-energy holds:
  // coenergy less it is the co-energy counted from H = 0.
  double remanent_coenergy = 0;
  // T: the mean of the elements' |B| (at their centroids) weighed by their
  // volumes, and the largest.
  double mean_b = 0, max_b = 0;
  // The area-weighted mean potential: planar Wb/m (mean A_z), axisymmetric
  // Wb (mean flux function).
  double flux_per_turn = 0;
  // N/m planar; axisymmetric force_x = 0 (a ring's radial forces cancel) and
  // force_y the axial force in N.
  double force_x = 0, force_y = 0;
  double torque = 0;  // about the origin, N m/m planar; 0 axisymmetric
};

// A winding of Machine.csv: its flux linkage, the sum over its coil sides of
// signed turns times the side's flux per turn (Wb/m planar, Wb
// axisymmetric), and where it alone carries current (no other current, no
// magnet) its inductance psi / I (H/m planar, H axisymmetric).
struct WindingSummary {
  std::string name;
  double current = 0;       // A
  double flux_linkage = 0;  // Wb/m
  bool has_inductance = false;
  double inductance = 0;  // H/m
};

// The torque on a machine's moving part about the origin (N m/m), counter-
// clockwise positive: by the Maxwell stress averaged over the air-gap band
// (Arkkio's method, solve/air_gap.h), and by the virtual work of turning
// the moving part, the nodes' forces summed over its nodes off the band; and
// that on the rest by virtual work likewise. Over the model as meshed (a
// sector's, not the whole machine's).
struct MachineTorque {
  double angle = 0;  // rad, the moving part's turn
  double band = 0, virtual_work = 0, rest_virtual_work = 0;
  double band_energy = 0;  // J/m, the air-gap element's
};

struct SolveSummary {
  std::vector<RegionSummary> regions;  // one per region, in region order
  std::vector<RegionSummary> groups;   // one per group asked for
  RegionSummary total;                 // sums over all regions
  // The boundary sheet's conditions as applied (none without a sheet), and
  // how many sectors like the model make the whole (0: not a sector).
  std::vector<AppliedCondition> conditions;
  int sectors = 0;
  double sector_angle = 0;  // rad
  std::vector<WindingSummary> windings;
  bool has_machine_torque = false;  // with an air-gap band
  MachineTorque machine;
};

// `groups`: each a list of 0-based region indices. The result is that of a
// solve of `problem`.
SolveSummary SummariseSolve(const MagnetostaticProblem& problem, const SolveResult& result,
                            const std::vector<std::vector<std::int32_t>>& groups);

}  // namespace sheet
