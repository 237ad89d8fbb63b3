// The air-gap element: the band of air between a machine's moving part and
// the rest, taken whole instead of by its triangles, so that the moving part
// turns by any angle on the mesh made once.
//
// The band is a ring about the origin, one element thick, between the inner
// circle of radius R1 and the outer of radius R2. In it the potential solves
// Laplace's equation, so it is the sum of the ring's harmonics
//   A(r, theta) = a0 + b0 ln r + sum_n (a_n r^n + b_n r^-n) e^(i n theta)
// whose values on the two circles are the potentials of the nodes there,
// taken linearly between nodes in the polar angle. The energy of each
// harmonic is a closed form of its two circles' Fourier coefficients u, v:
//   E_n = nu Theta n / (4 (1 - rho^2)) ((1 + rho^2)(|u|^2 + |v|^2)
//                                       - 4 rho Re(u conj(v))),
//   rho = (R1 / R2)^n,   E_0 = nu Theta (v - u)^2 / (2 ln(R2 / R1)),
// Theta the band's angle. Turning the moving circle by alpha multiplies its
// coefficients by e^(-i n alpha): only the coupling of the two circles
// changes, never the matrix's pattern, and the field is as smooth in the
// angle as the harmonics are. The moving part is solved in its own frame.
//
// A sector of the machine (Theta = 2 pi / s, its edges tied periodic or
// anti-periodic, solve/boundary_conditions.h) takes the harmonics n = k s or
// (k + 1/2) s: a node that leaves one edge of the sector comes back at the
// other, with the tie's sign, by the harmonics themselves.
//
// The torque on the moving part is the Maxwell stress averaged over the
// band's area (Arkkio's method); in the harmonics it is the same on every
// circle of the band:
//   T = sum_n nu Theta n^2 rho / (1 - rho^2) Im(u conj(v))   (on the inner side)
// which is also -dE/dalpha at fixed potentials, the virtual work of turning it.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "solve/node_constraints.h"
#include "solve/solver_model.h"

namespace sheet {

class AirGap {
 public:
  // `band`: the band's region index, `moving`: per region whether it turns,
  // `reluctivity`: the band's (1/mu0 for air). The constraints are resolved.
  // FatalExit, naming the band's region, where the band is no ring of one
  // element's thickness about the origin, touches no moving region, or its
  // sector's edges are not tied.
  AirGap(const SolverModel& model, std::size_t band, const std::vector<unsigned char>& moving,
         double reluctivity, const NodeConstraints& constraints);

  // The nodes on the circles, the inner circle's first, sorted by their
  // polar angle from the sector's first edge; the matrix is over them.
  std::span<const std::int32_t> nodes() const { return nodes_; }
  // The energy is (1/2) p^T K p over the nodes' potentials p; K row-major.
  std::span<const double> matrix() const { return matrix_; }

  // Turns the moving part to `angle` (rad, counterclockwise) from the mesh.
  void Turn(double angle);
  double angle() const { return angle_; }

  // The band's field at given potentials (indexed by node): its
  // harmonics' coefficients, found once.
  class Field {
   public:
    // N m/m, per metre of depth over the band's sector: the torque on the
    // moving part.
    double Torque() const;
    // B (T) at a point of the band, in the fixed frame.
    std::array<double, 2> FluxDensity(double x, double y) const;

   private:
    friend class AirGap;
    const AirGap* gap_ = nullptr;
    std::vector<std::complex<double>> inner_, outer_;  // per harmonic, fixed frame
  };
  Field FieldOf(std::span<const double> potential) const;
  // J/m over the band's sector: (1/2) p^T K p.
  double Energy(std::span<const double> potential) const;

  double inner_radius() const { return r1_; }
  double outer_radius() const { return r2_; }
  bool moving_inside() const { return moving_inside_; }
  bool anti_periodic() const { return anti_periodic_; }
  // How many such sectors make the whole ring (1: the whole).
  int sectors() const { return sectors_; }
  std::size_t harmonic_count() const { return orders_.size(); }
  std::size_t inner_count() const { return inner_count_; }

 private:
  using Complex = std::complex<double>;
  void FillCircle(std::span<const std::int32_t> ring, std::span<const double> angles, bool closed,
                  std::vector<Complex>& g) const;

  std::vector<std::int32_t> nodes_;
  std::size_t inner_count_ = 0;
  double r1_ = 0, r2_ = 0, nu_ = 0;
  double start_ = 0;  // the sector's first edge, rad
  double span_ = 0;   // Theta
  int sectors_ = 1;
  bool anti_periodic_ = false;
  bool moving_inside_ = true;
  double angle_ = 0;
  std::vector<double> orders_;  // n of each harmonic
  std::vector<double> rho_;     // (R1 / R2)^n
  // Per harmonic and node of each circle, the coefficient that the node's
  // potential gives: g[k * count + j].
  std::vector<Complex> g_inner_, g_outer_;
  std::vector<double> matrix_;
  std::vector<double> still_;  // the matrix without the coupling of the circles
};

}  // namespace sheet
