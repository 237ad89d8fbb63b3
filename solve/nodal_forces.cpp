/*
 * Adds one element's share of the virtual-work forces: at each quadrature point the weighted
 * Lorentz force on the element's current goes to the caller's total, and each corner node takes
 * -weight T grad N_k less N_k times that Lorentz force, with the moments of both about the origin.
 */
#include "solve/nodal_forces.h"

namespace sheet {

void NodalForces::AddElement(const ElementField& field, const PlaneElement& element,
                             double current_density, bool axisymmetric, Force& lorentz) {
  for (int p = 0; p < field.count; ++p) {
    const FieldPoint& point = field.points[p];
    // J along +z or +phi: (-J By, J Bx), or (J Bz, -J Br) in (r, z).
    const double sign = axisymmetric ? -1.0 : 1.0;
    // With sign -1 these two lines give (J By, -J Bx), which read in (r, z) is (J Bz, -J Br).
    const double lx = -sign * current_density * point.by * point.weight;
    const double ly = sign * current_density * point.bx * point.weight;
    const double lorentz_torque = point.x * ly - point.y * lx;
    lorentz.x += lx;
    lorentz.y += ly;
    lorentz.torque += lorentz_torque;
    for (int k = 0; k < field.corners; ++k) {
      const double gx = point.dx[k], gy = point.dy[k];
      const double tx = point.stress[0][0] * gx + point.stress[0][1] * gy;
      const double ty = point.stress[1][0] * gx + point.stress[1][1] * gy;
      Force& force = forces_[static_cast<std::size_t>(element.nodes[k])];
      force.x -= point.weight * tx + point.n[k] * lx;
      force.y -= point.weight * ty + point.n[k] * ly;
      force.torque -= point.weight * (point.x * ty - point.y * tx) + point.n[k] * lorentz_torque;
    }
  }
}

}  // namespace sheet
