#include "solve/solve_summary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "solve/element_geometry.h"
#include "solve/element_matrices.h"
#include "solve/mesh_check.h"
#include "solve/node_elements.h"
#include "solve/region_laws.h"

namespace sheet {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The force on a part is the virtual work of moving it: the derivative of
// the field's energy (at the solve's quadrature points) when the part's
// nodes move and the elements about it deform, nodal potentials held. That
// is the sum over the part's nodes of each node's own virtual-work force, so
// each node's force is found once and given to a region.
//
// The stress is that of each element's own law, T = H B^T - w' I, as the
// derivative of its energy gives it. In air this is the vacuum stress
// (B B^T - |B|^2 I / 2) / mu0. In iron the vacuum stress of the iron's B
// would count the iron's magnetisation as current of the part beside it: two
// wires in a medium of mu_r 100 got 100 times their force with it (1.0e5 N/m
// for 1001 N/m, an error of 1e-3 with the law's own stress).
//
// A node on the border of two regions carries the force on what lies along
// the border, above all the magnetisation of a magnet or of iron. Given to
// both, it counted a magnet's surface current as force on the coil beside
// it (160 N/m on a coil of 2.5 A in the example), and the regions' forces did
// not add up to 0; so it goes to one (NodeRank), and the forces of all
// regions add up to 0 but for rounding. A part in air keeps all its nodes:
// its force is the virtual work of moving it.
//
// A coil's current is pushed by J x B. The nodes of a coil of mu0 that
// touches a magnet or iron carry besides the error of the stress's
// piecewise-constant B near the magnet, which fades slowly as the mesh is
// refined: a coil beside a magnet pushed with 46 N/m got 106, 71 and 40 N/m
// more on meshes of 1, 0.5 and 0.25 cm. So such a coil gets J x B alone, and
// what its nodes carry goes to the magnet or iron it touches, whose force is
// far larger.

// One quadrature point of an element, with what the summary needs of it.
struct FieldPoint {
  double weight = 0;  // w |J| rho: volume, m^3 (planar: m^2 times 1 m)
  double area = 0;    // w |J|: cross-section, m^2
  double x = 0, y = 0;
  double n[4] = {0, 0, 0, 0}, dx[4] = {0, 0, 0, 0}, dy[4] = {0, 0, 0, 0};
  double bx = 0, by = 0;
  double potential = 0;  // A_z, or the flux function 2 pi r A_phi
  double energy = 0, coenergy = 0;
  double stress[2][2] = {{0, 0}, {0, 0}};  // H B^T - w' I
};

struct ElementField {
  int corners = 3;
  int count = 0;  // points
  FieldPoint points[4];
};

struct Accumulated {
  double area = 0, energy = 0, coenergy = 0, flux_area = 0;
  double volume = 0, volume_b = 0, max_b = 0;  // of the elements' centroid |B|
  double force_x = 0, force_y = 0, torque = 0;
};

// The solve's nodal unknown: A_z, or A_phi = potential / 2 pi r (0 on the
// axis, where the potential is held at 0).
std::vector<double> NodalUnknowns(const SolverModel& model, const SolveResult& result) {
  std::vector<double> unknowns = result.potential;
  if (!model.axisymmetric) return unknowns;
  for (std::size_t k = 0; k < unknowns.size(); ++k) {
    if (unknowns[k] != 0) unknowns[k] /= kTwoPi * model.nodes[k].x;
  }
  return unknowns;
}

// The element's field at its quadrature points (those of the solve).
void EvaluateField(const ElementCorners& corners, const double* unknowns, const RegionLaw& law,
                   bool axisymmetric, ElementField& field) {
  field.corners = corners.count;
  field.count = 0;
  ShapeValues shape;
  FieldResponse response;
  for (const QuadraturePoint& q : QuadratureRule(corners.count, axisymmetric)) {
    EvaluateShape(corners, q.xi, q.eta, shape);
    const auto [bx, by] = FluxDensityAt(corners, unknowns, axisymmetric, {q.xi, q.eta});
    Respond(law, bx, by, response);
    FieldPoint& point = field.points[field.count++];
    point.area = q.weight * shape.area_factor;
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
    if (axisymmetric) point.potential *= kTwoPi * shape.x;
    point.energy = response.energy;
    point.coenergy = response.hx * bx + response.hy * by - response.energy;
    point.stress[0][0] = response.hx * bx - point.coenergy;
    point.stress[0][1] = response.hx * by;
    point.stress[1][0] = response.hy * bx;
    point.stress[1][1] = response.hy * by - point.coenergy;
  }
}

void AddIntegrals(const ElementField& field, Accumulated& sums) {
  for (int p = 0; p < field.count; ++p) {
    const FieldPoint& point = field.points[p];
    sums.energy += point.weight * point.energy;
    sums.coenergy += point.weight * point.coenergy;
    sums.flux_area += point.area * point.potential;
  }
}

// The virtual-work force on each node: what moving the node alone, its
// elements deforming with nodal potentials held, does to the field's energy,
// per unit displacement (-integral of T grad N_k over its elements), and its
// moment about the origin; less the node's share (N_k) of the Lorentz force
// J x B on a coil's current, which goes to the coil whole. What stays at a
// node is the force on magnetisation: on a magnet, on iron, above all along
// their surfaces.
struct NodalForces {
  std::vector<double> x, y, torque;
};

// Adds the element's share to `forces` and its Lorentz force to `sums`.
void AddElementForces(const ElementField& field, const SolverElement& element,
                      double current_density, bool axisymmetric, NodalForces& forces,
                      Accumulated& sums) {
  for (int p = 0; p < field.count; ++p) {
    const FieldPoint& point = field.points[p];
    // J along +z or +phi: (-J By, J Bx), or (J Bz, -J Br) in (r, z).
    const double sign = axisymmetric ? -1.0 : 1.0;
    const double lx = -sign * current_density * point.by * point.weight;
    const double ly = sign * current_density * point.bx * point.weight;
    const double lorentz_torque = point.x * ly - point.y * lx;
    sums.force_x += lx;
    sums.force_y += ly;
    sums.torque += lorentz_torque;
    for (int k = 0; k < field.corners; ++k) {
      const double gx = point.dx[k], gy = point.dy[k];
      const double tx = point.stress[0][0] * gx + point.stress[0][1] * gy;
      const double ty = point.stress[1][0] * gx + point.stress[1][1] * gy;
      const auto node = static_cast<std::size_t>(element.nodes[k]);
      forces.x[node] -= point.weight * tx + point.n[k] * lx;
      forces.y[node] -= point.weight * ty + point.n[k] * ly;
      forces.torque[node] -=
          point.weight * (point.x * ty - point.y * tx) + point.n[k] * lorentz_torque;
    }
  }
}

// Which region takes a node that several regions share: a magnet before a
// magnetic material (a curve, or a linear one whose permeability is not
// mu0's within 0.1%), before a region of mu0; between two of the same rank
// a coil before a region without current. Regions of the same rank share
// the node equally.
int NodeRank(const RegionLaw& law, double current) {
  const bool vacuum = law.kind == LawKind::linear && std::fabs(law.reluctivity * kMu0 - 1) <= 1e-3;
  const int material = law.kind == LawKind::magnet ? 2 : vacuum ? 0 : 1;
  return 2 * material + (current != 0 ? 1 : 0);
}

std::string RegionLabel(const SolverModel& model, std::size_t r) {
  const std::int32_t number = model.regions[r].number;
  return std::to_string(number != 0 ? std::int64_t{number} : std::int64_t(r) + 1);
}

RegionSummary Summarise(const Accumulated& sums, bool axisymmetric) {
  RegionSummary row;
  row.area = sums.area;
  row.energy = sums.energy;
  row.coenergy = sums.coenergy;
  row.mean_b = sums.volume > 0 ? sums.volume_b / sums.volume : 0;
  row.max_b = sums.max_b;
  row.flux_per_turn = sums.area > 0 ? sums.flux_area / sums.area : 0;
  // A ring's radial forces cancel, and it has no torque about the axis
  // of the kind a planar model has.
  row.force_x = axisymmetric ? 0 : sums.force_x;
  row.force_y = sums.force_y;
  row.torque = axisymmetric ? 0 : sums.torque;
  return row;
}

void AddTo(Accumulated& into, const Accumulated& from) {
  into.area += from.area;
  into.energy += from.energy;
  into.coenergy += from.coenergy;
  into.flux_area += from.flux_area;
  into.volume += from.volume;
  into.volume_b += from.volume_b;
  into.max_b = std::max(into.max_b, from.max_b);
  into.force_x += from.force_x;
  into.force_y += from.force_y;
  into.torque += from.torque;
}

}  // namespace

SolveSummary SummariseSolve(const SolverModel& model, const SolveResult& result,
                            const std::vector<std::vector<std::int32_t>>& groups) {
  const std::size_t region_count = model.regions.size();
  const std::size_t element_count = model.elements.size();
  std::vector<double> areas(element_count);
  for (std::size_t e = 0; e < element_count; ++e) {
    areas[e] = CheckShape(CornersOf(model, model.elements[e])).area;
  }
  const RegionLaws laws = BuildRegionLaws(model, areas);
  const std::vector<double> unknowns = NodalUnknowns(model, result);
  const NodeElements node_elements(model);

  std::vector<Accumulated> region_sums(region_count);
  ElementField field;
  double local[4] = {0, 0, 0, 0};
  // Each element's field once: its integrals and its nodes' forces.
  const std::size_t node_count = model.nodes.size();
  NodalForces forces{std::vector<double>(node_count, 0), std::vector<double>(node_count, 0),
                     std::vector<double>(node_count, 0)};
  for (std::size_t e = 0; e < element_count; ++e) {
    const SolverElement& element = model.elements[e];
    const auto region = static_cast<std::size_t>(element.region);
    for (int k = 0; k < element.node_count; ++k) local[k] = unknowns[element.nodes[k]];
    EvaluateField(CornersOf(model, element), local, laws.laws[region], model.axisymmetric, field);
    Accumulated& sums = region_sums[region];
    AddIntegrals(field, sums);
    sums.area += areas[e];
    const double volume = result.volume[e];
    const double b = std::hypot(result.element_b[e][0], result.element_b[e][1]);
    sums.volume += volume;
    sums.volume_b += volume * b;
    sums.max_b = std::max(sums.max_b, b);
    AddElementForces(field, element, laws.laws[region].current_density, model.axisymmetric, forces,
                     sums);
  }
  // Each node's force goes to the regions that take it; a coil of mu0 that
  // touches a magnet or iron keeps its Lorentz force alone, and what its
  // nodes carry goes to the magnet or iron of highest rank that it touches.
  std::vector<int> rank(region_count);
  for (std::size_t r = 0; r < region_count; ++r) {
    rank[r] = NodeRank(laws.laws[r], model.regions[r].current);
  }
  const auto magnetic = [&rank](std::size_t r) { return rank[r] >= 2; };
  std::vector<std::int32_t> receiver(region_count);
  for (std::size_t r = 0; r < region_count; ++r) receiver[r] = static_cast<std::int32_t>(r);
  std::vector<std::int32_t> regions;
  const auto regions_of = [&](std::size_t node) {
    regions.clear();
    for (const std::int32_t e : node_elements.of(static_cast<std::int32_t>(node))) {
      const std::int32_t region = model.elements[static_cast<std::size_t>(e)].region;
      if (std::find(regions.begin(), regions.end(), region) == regions.end()) {
        regions.push_back(region);
      }
    }
  };
  for (std::size_t node = 0; node < node_count; ++node) {
    regions_of(node);
    for (const std::int32_t coil : regions) {
      const auto c = static_cast<std::size_t>(coil);
      if (magnetic(c) || model.regions[c].current == 0) continue;
      for (const std::int32_t other : regions) {
        const auto o = static_cast<std::size_t>(other);
        const auto& current = receiver[c];
        if (magnetic(o) &&
            (current == coil || rank[o] > rank[static_cast<std::size_t>(current)] ||
             (rank[o] == rank[static_cast<std::size_t>(current)] && other < current))) {
          receiver[c] = other;
        }
      }
    }
  }
  std::vector<std::int32_t> takers;
  for (std::size_t node = 0; node < node_count; ++node) {
    regions_of(node);
    takers.clear();
    int best = -1;
    for (const std::int32_t region : regions) {
      const int node_rank = rank[static_cast<std::size_t>(region)];
      if (node_rank > best) best = node_rank, takers.clear();
      if (node_rank == best) takers.push_back(region);
    }
    const double share = takers.empty() ? 0.0 : 1.0 / static_cast<double>(takers.size());
    for (const std::int32_t region : takers) {
      Accumulated& sums =
          region_sums[static_cast<std::size_t>(receiver[static_cast<std::size_t>(region)])];
      sums.force_x += share * forces.x[node];
      sums.force_y += share * forces.y[node];
      sums.torque += share * forces.torque[node];
    }
  }

  SolveSummary summary;
  Accumulated total;
  for (std::size_t r = 0; r < region_count; ++r) {
    const SolverRegion& region = model.regions[r];
    RegionSummary row = Summarise(region_sums[r], model.axisymmetric);
    row.label = RegionLabel(model, r);
    const SolverMaterial* material =
        region.material >= 0 && static_cast<std::size_t>(region.material) < model.materials.size()
            ? &model.materials[static_cast<std::size_t>(region.material)]
            : nullptr;
    // The solver files carry no kind: a magnet's material makes a magnet,
    // ampere-turns a coil.
    row.kind = material != nullptr && material->magnet ? "PMAG" : region.current != 0 ? "COIL" : "";
    row.material = material != nullptr ? material->number : 0;
    row.ampere_turns = region.current;
    summary.regions.push_back(row);
    AddTo(total, region_sums[r]);
  }
  for (const std::vector<std::int32_t>& group : groups) {
    std::vector<unsigned char> in_group(region_count, 0);
    for (const std::int32_t r : group) in_group[static_cast<std::size_t>(r)] = 1;
    Accumulated sums;
    double ampere_turns = 0;
    for (std::size_t r = 0; r < region_count; ++r) {
      if (!in_group[r]) continue;
      AddTo(sums, region_sums[r]);
      ampere_turns += model.regions[r].current;
    }
    RegionSummary row = Summarise(sums, model.axisymmetric);
    for (const std::int32_t r : group) {
      if (!row.label.empty()) row.label += '+';
      row.label += RegionLabel(model, static_cast<std::size_t>(r));
    }
    row.kind = "group";
    row.ampere_turns = ampere_turns;
    summary.groups.push_back(row);
  }
  double ampere_turns = 0;
  for (const SolverRegion& region : model.regions) ampere_turns += region.current;
  summary.total = Summarise(total, model.axisymmetric);
  summary.total.label = "total";
  summary.total.ampere_turns = ampere_turns;
  return summary;
}

}  // namespace sheet
