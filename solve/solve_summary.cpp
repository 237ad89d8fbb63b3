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

// The force is the derivative of the solve's own functional, the field's
// energy less the coils' sum of J a, at its quadrature points, when the
// part's nodes move and the layer's deform with nodal potentials held: so
// it is the virtual work of the discrete model, whatever the elements.
//
// The stress of the layer is that of its own law, T = H B^T - w' I, as the
// derivative of the deformed layer's energy gives it. Where the layer is air
// this is the vacuum stress (B B^T - |B|^2 I / 2) / mu0. Where it is iron (a
// coil in a slot, a region that touches iron) the vacuum stress of the iron's
// B would count the iron's magnetisation as current of the part: two wires
// in a medium of mu_r 100 got 100 times their force with it (1.0e5 N/m for
// 1001 N/m, an error of 1e-3 with the law's own stress).
//
// A coil in the layer keeps its ampere-turns as its area changes, which adds
// J integral of (a - mean a) grad g: without it the region about two wires
// got 2% of their force, with it 0.1%.

// One quadrature point of an element, with what the summary needs of it.
struct FieldPoint {
  double weight = 0;  // w |J| rho: volume, m^3 (planar: m^2 times 1 m)
  double area = 0;    // w |J|: cross-section, m^2
  double x = 0, y = 0;
  double n[4] = {0, 0, 0, 0}, dx[4] = {0, 0, 0, 0}, dy[4] = {0, 0, 0, 0};
  double potential = 0;  // A_z, or the flux function 2 pi r A_phi
  double energy = 0, coenergy = 0;
  double stress[2][2] = {{0, 0}, {0, 0}};  // H B^T - w' I
  double twist = 0;                        // (B x H)_z: a magnet's H leaves B's direction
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
    point.twist = response.hy * bx - response.hx * by;
  }
}

void AddIntegrals(const ElementField& field, Accumulated& sums) {
  for (int p = 0; p < field.count; ++p) {
    const FieldPoint& point = field.points[p];
    sums.area += point.area;
    sums.energy += point.weight * point.energy;
    sums.coenergy += point.weight * point.coenergy;
    sums.flux_area += point.area * point.potential;
  }
}

// The element's share of the virtual work of moving the part: g given at its
// corners, `current_density` and `mean_potential` those of its region. The
// terms, per unit displacement (or rotation about the origin):
//   -integral of T grad g                      the field's energy
//   +J integral of (a - mean a) grad g dA      a coil's J a, its ampere-turns
//                                              kept as its area changes
//   -integral of g (B x H)_z (torque)          a magnet's remanence, which
//                                              keeps its direction as the
//                                              layer turns
void AddForce(const ElementField& field, const double* g, double current_density,
              double mean_potential, Accumulated& sums) {
  for (int p = 0; p < field.count; ++p) {
    const FieldPoint& point = field.points[p];
    double value = 0, gx = 0, gy = 0;
    for (int k = 0; k < field.corners; ++k) {
      value += g[k] * point.n[k];
      gx += g[k] * point.dx[k];
      gy += g[k] * point.dy[k];
    }
    const double tx = point.stress[0][0] * gx + point.stress[0][1] * gy;
    const double ty = point.stress[1][0] * gx + point.stress[1][1] * gy;
    const double source = current_density * point.area * (point.potential - mean_potential);
    sums.force_x += source * gx - point.weight * tx;
    sums.force_y += source * gy - point.weight * ty;
    sums.torque += source * (point.x * gy - point.y * gx) -
                   point.weight * (point.x * ty - point.y * tx + value * point.twist);
  }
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

  // Per group, which regions are in it and which nodes are the group's.
  std::vector<std::vector<unsigned char>> group_regions(groups.size());
  std::vector<std::vector<unsigned char>> group_nodes(groups.size());
  for (std::size_t q = 0; q < groups.size(); ++q) {
    group_regions[q].assign(region_count, 0);
    for (const std::int32_t r : groups[q]) group_regions[q][static_cast<std::size_t>(r)] = 1;
    group_nodes[q].assign(model.nodes.size(), 0);
    for (const SolverElement& element : model.elements) {
      if (!group_regions[q][static_cast<std::size_t>(element.region)]) continue;
      for (int k = 0; k < element.node_count; ++k) group_nodes[q][element.nodes[k]] = 1;
    }
  }

  std::vector<Accumulated> region_sums(region_count);
  ElementField field;
  double local[4] = {0, 0, 0, 0};
  const auto evaluate = [&](const SolverElement& element) {
    for (int k = 0; k < element.node_count; ++k) local[k] = unknowns[element.nodes[k]];
    EvaluateField(CornersOf(model, element), local,
                  laws.laws[static_cast<std::size_t>(element.region)], model.axisymmetric, field);
  };
  for (std::size_t e = 0; e < element_count; ++e) {
    const SolverElement& element = model.elements[e];
    evaluate(element);
    Accumulated& sums = region_sums[static_cast<std::size_t>(element.region)];
    AddIntegrals(field, sums);
    const double volume = result.volume[e];
    const double b = std::hypot(result.element_b[e][0], result.element_b[e][1]);
    sums.volume += volume;
    sums.volume_b += volume * b;
    sums.max_b = std::max(sums.max_b, b);
  }
  std::vector<double> mean_potential(region_count, 0);
  for (std::size_t r = 0; r < region_count; ++r) {
    if (region_sums[r].area > 0) mean_potential[r] = region_sums[r].flux_area / region_sums[r].area;
  }

  // The forces: a second pass, as a coil in the layer needs its region's
  // mean potential.
  std::vector<Accumulated> group_forces(groups.size());
  // The other regions whose nodes the element has, each with its g.
  struct Neighbour {
    std::int32_t region = 0;
    double g[4] = {0, 0, 0, 0};
  };
  std::vector<Neighbour> neighbours;
  for (std::size_t e = 0; e < element_count; ++e) {
    const SolverElement& element = model.elements[e];
    const auto own = static_cast<std::size_t>(element.region);
    // The element is in the layer of each other region that has one of
    // its nodes: g of that region is 1 on those nodes.
    neighbours.clear();
    for (int k = 0; k < element.node_count; ++k) {
      for (const std::int32_t f : node_elements.of(element.nodes[k])) {
        const std::int32_t region = model.elements[static_cast<std::size_t>(f)].region;
        if (region == element.region) continue;
        auto found = std::find_if(neighbours.begin(), neighbours.end(),
                                  [region](const Neighbour& n) { return n.region == region; });
        if (found == neighbours.end()) {
          neighbours.push_back({region, {0, 0, 0, 0}});
          found = neighbours.end() - 1;
        }
        found->g[k] = 1;
      }
    }
    bool evaluated = false;
    const double current_density = laws.laws[own].current_density;
    const auto add_force = [&](const double* g, Accumulated& sums) {
      if (!evaluated) evaluate(element), evaluated = true;
      AddForce(field, g, current_density, mean_potential[own], sums);
    };
    for (const Neighbour& neighbour : neighbours) {
      add_force(neighbour.g, region_sums[static_cast<std::size_t>(neighbour.region)]);
    }
    for (std::size_t q = 0; q < groups.size(); ++q) {
      if (group_regions[q][own]) continue;
      double g[4] = {0, 0, 0, 0};
      bool touches = false;
      for (int k = 0; k < element.node_count; ++k) {
        if (group_nodes[q][element.nodes[k]]) g[k] = 1, touches = true;
      }
      if (touches) add_force(g, group_forces[q]);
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
    total.force_x += row.force_x;
    total.force_y += row.force_y;
    total.torque += row.torque;
  }
  for (std::size_t q = 0; q < groups.size(); ++q) {
    Accumulated sums = group_forces[q];
    double ampere_turns = 0;
    for (std::size_t r = 0; r < region_count; ++r) {
      if (!group_regions[q][r]) continue;
      AddTo(sums, region_sums[r]);
      ampere_turns += model.regions[r].current;
    }
    RegionSummary row = Summarise(sums, model.axisymmetric);
    for (const std::int32_t r : groups[q]) {
      row.label += (row.label.empty() ? "" : "+") + RegionLabel(model, static_cast<std::size_t>(r));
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
