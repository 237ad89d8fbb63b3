/*
 * Integrates one element's internal force, tangent, energy and largest |B| for the Newton system,
 * its nodal current load, and B at a single reference point. Each quadrature point's shape values
 * become a flux operator g_j and a weight rho, built by one helper for the force, tangent and
 * energy integrals and for the point value of B, so the planar and axisymmetric forms of B are
 * written once.
 */
#include "solve/element_matrices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sheet {
namespace {

// The map from potentials to B at one point, and the point's weight rho.
struct FluxOperator {
  double gx[4], gy[4];
  double rho;
};

// In the axisymmetric case x is the radius r: B_r = -dA/dz and B_z = (1/r) d(rA)/dr = dA/dr + A/r,
// and rho = 2 pi r turns an area into a volume of revolution.
void MakeFluxOperator(const ShapeValues& shape, int count, bool axisymmetric, FluxOperator& op) {
  if (axisymmetric) {
    const double r = shape.x;
    for (int j = 0; j < count; ++j) {
      op.gx[j] = -shape.dy[j];
      op.gy[j] = shape.dx[j] + shape.n[j] / r;
    }
    op.rho = 2 * std::numbers::pi * r;
  } else {
    for (int j = 0; j < count; ++j) {
      op.gx[j] = shape.dy[j];
      op.gy[j] = -shape.dx[j];
    }
    op.rho = 1;
  }
}

}  // namespace

void IntegrateElement(const ElementCorners& corners, const double* potentials, const RegionLaw& law,
                      bool axisymmetric, bool with_tangent, ElementIntegrals& integrals) {
  const int count = corners.count;
  // Reset first so a caller's ElementIntegrals can be reused; a law marked air_gap returns these
  // zeros.
  integrals = ElementIntegrals{};
  if (law.air_gap) return;
  ShapeValues shape;
  FluxOperator op;
  FieldResponse response;
  for (const QuadraturePoint& point : ElementQuadrature(count, axisymmetric, law)) {
    EvaluateShape(corners, point.xi, point.eta, shape);
    MakeFluxOperator(shape, count, axisymmetric, op);
    double bx = 0, by = 0;
    for (int j = 0; j < count; ++j) {
      bx += op.gx[j] * potentials[j];
      by += op.gy[j] * potentials[j];
    }
    RespondAt(law, shape.x, shape.y, axisymmetric, bx, by, response);
    // weight = w |J| rho, the one factor shared by energy, force and tangent.
    const double weight = point.weight * shape.area_factor * op.rho;
    integrals.energy += weight * response.energy;
    // A shell's B is that of its own coordinates, not a field in space.
    if (law.shell == nullptr) {
      integrals.largest_b = std::max(integrals.largest_b, std::sqrt(bx * bx + by * by));
    }
    for (int i = 0; i < count; ++i) {
      // force_i = sum weight g_i . H, the derivative of the energy with respect to a_i.
      integrals.force[i] += weight * (op.gx[i] * response.hx + op.gy[i] * response.hy);
    }
    if (!with_tangent) continue;
    // t g_j for each j, then g_i . (t g_j) for the pairs i <= j.
    double tx[4], ty[4];
    // dH/dB is taken as symmetric, with txy used for both off-diagonal entries, and only the upper
    // triangle is filled: for a triangle pair runs 0 to 5 over (0,0), (0,1), (0,2), (1,1), (1,2),
    // (2,2).
    for (int j = 0; j < count; ++j) {
      tx[j] = response.txx * op.gx[j] + response.txy * op.gy[j];
      ty[j] = response.txy * op.gx[j] + response.tyy * op.gy[j];
    }
    int pair = 0;
    for (int i = 0; i < count; ++i) {
      for (int j = i; j < count; ++j) {
        integrals.tangent[pair++] += weight * (op.gx[i] * tx[j] + op.gy[i] * ty[j]);
      }
    }
  }
}

void IntegrateLoad(const ElementCorners& corners, bool axisymmetric, double current_density,
                   double* load) {
  const int count = corners.count;
  // The load is J times the integral of rho N_i; on a planar triangle of area A the centroid rule
  // gives each node J A / 3.
  std::fill(load, load + count, 0.0);
  ShapeValues shape;
  // No law is passed, so a shell region's load takes the plain rule rather than the shell's three
  // points.
  for (const QuadraturePoint& point : ElementQuadrature(count, axisymmetric)) {
    EvaluateShape(corners, point.xi, point.eta, shape);
    const double rho = axisymmetric ? 2 * std::numbers::pi * shape.x : 1.0;
    const double weight = point.weight * shape.area_factor * rho * current_density;
    for (int i = 0; i < count; ++i) load[i] += weight * shape.n[i];
  }
}

std::array<double, 2> FluxDensityAt(const ElementCorners& corners, const double* potentials,
                                    bool axisymmetric, ReferencePoint point) {
  ShapeValues shape;
  FluxOperator op;
  // The same g_j as the integrals, so this B matches the formula the force uses at that reference
  // point.
  EvaluateShape(corners, point.xi, point.eta, shape);
  MakeFluxOperator(shape, corners.count, axisymmetric, op);
  std::array<double, 2> b = {0, 0};
  for (int j = 0; j < corners.count; ++j) {
    b[0] += op.gx[j] * potentials[j];
    b[1] += op.gy[j] * potentials[j];
  }
  return b;
}

}  // namespace sheet
