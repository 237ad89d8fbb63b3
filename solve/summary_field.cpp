/*
 * Evaluates one element's field at each point of the quadrature chosen for its corner count, its
 * symmetry and its law. At each point the shape functions map the point, FluxDensityAt gives B,
 * and RespondAt gives H and the energy density there. The point then stores what the summary
 * integrates.
 */
#include "solve/summary_field.h"

#include <numbers>

#include "solve/element_matrices.h"

namespace sheet {

void EvaluateField(const ElementCorners& corners, const double* unknowns, const RegionLaw& law,
                   bool axisymmetric, ElementField& field) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  field.corners = corners.count;
  field.count = 0;
  ShapeValues shape;
  FieldResponse response;
  for (const QuadraturePoint& q : ElementQuadrature(corners.count, axisymmetric, law)) {
    EvaluateShape(corners, q.xi, q.eta, shape);
    const auto [bx, by] = FluxDensityAt(corners, unknowns, axisymmetric, {q.xi, q.eta});
    RespondAt(law, shape.x, shape.y, axisymmetric, bx, by, response);
    // points holds four, so the quadrature must give at most four points.
    FieldPoint& point = field.points[field.count++];
    point.area = q.weight * shape.area_factor;
    // Axisymmetric points sweep their area around the axis. For example, at r = 0.1 m an area of
    // 1e-6 m^2 weighs 2π·0.1·1e-6 ≈ 6.28e-7 m^3.
    point.weight = point.area * (axisymmetric ? kTwoPi * shape.x : 1.0);
    point.x = shape.x;
    point.y = shape.y;
    point.potential = 0;
    point.bx = bx;
    point.by = by;
    for (int k = 0; k < corners.count; ++k) {
      point.n[k] = shape.n[k];
      point.dx[k] = shape.dx[k];
      point.dy[k] = shape.dy[k];
      point.potential += shape.n[k] * unknowns[k];
    }
    // Gives the flux function 2πr·A_phi, not A_phi itself.
    if (axisymmetric) point.potential *= kTwoPi * shape.x;
    point.energy = response.energy;
    // The co-energy density is w' = H·B − w, which the stress's diagonal then subtracts.
    point.coenergy = response.hx * bx + response.hy * by - response.energy;
    point.stress[0][0] = response.hx * bx - point.coenergy;
    point.stress[0][1] = response.hx * by;
    point.stress[1][0] = response.hy * bx;
    point.stress[1][1] = response.hy * by - point.coenergy;
  }
}

}  // namespace sheet
