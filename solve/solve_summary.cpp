/*
 * Builds the solve summary from one pass over the elements. Each element's field is evaluated from
 * the solved potential, and its quadrature integrals, centroid |B| and nodal forces go into its
 * region's Accumulated sums. The nodal forces are then shared out to the regions. SummariseSolve
 * replaces the band region's energy with the air-gap element's, then turns each region's sums into
 * a row, a group row and the total. Winding flux linkages are taken last from the finished region
 * rows.
 */
#include "solve/solve_summary.h"

#include <algorithm>
#include <cmath>

#include "fem/node_elements.h"
#include "solve/force_sharing.h"
#include "solve/nodal_forces.h"
#include "solve/summary_field.h"

namespace sheet {
namespace {

// What the summary sums over a region's elements, and over regions.
struct Accumulated {
  double area = 0, energy = 0, coenergy = 0, remanent_coenergy = 0, flux_area = 0;
  // volume and volume_b give the volume-weighted mean |B|. max_b is kept as a maximum, not a sum,
  // also when regions are combined.
  double volume = 0, volume_b = 0, max_b = 0;  // of the elements' centroid |B|
  Force force;  // the Lorentz force, then the nodes' forces the region takes
};

void AddIntegrals(const ElementField& field, const RegionLaw& law, Accumulated& sums) {
  // A magnet's co-energy from its coercive point: the point's, from H = 0,
  // and nu Br^2 / 2 (summary_field.cpp keeps the former for the stress).
  const double remanent =
      law.kind == LawKind::magnet
          ? law.reluctivity *
                (law.remanence_x * law.remanence_x + law.remanence_y * law.remanence_y) / 2
          : 0;
  for (int p = 0; p < field.count; ++p) {
    const FieldPoint& point = field.points[p];
    sums.energy += point.weight * point.energy;
    // The constant remanent term is added with each point's weight, so it scales with the
    // element's weighted measure. For example, weight 2, coenergy 3 and remanent 1 add 8 here and
    // 2 below.
    sums.coenergy += point.weight * (point.coenergy + remanent);
    sums.remanent_coenergy += point.weight * remanent;
    // Uses each point's area rather than its weight, to match the division by the region's
    // cross-section area in Summarise.
    sums.flux_area += point.area * point.potential;
  }
}

// The virtual work of turning the moving part: its nodes' moments, but
// those on the band's circles (the band's elements carry nothing, the air-gap
// element stands for them), with its coils' Lorentz moments; and the rest's.
void MachineTorques(const MagnetostaticProblem& problem, const SolveResult& result,
                    const NodalForces& forces, const std::vector<Accumulated>& lorentz,
                    SolveSummary& summary) {
  const SolverModel& model = problem.model();
  const AirGap& gap = *problem.air_gap();
  const MachineParts& machine = problem.machine();
  const std::size_t band = *machine.band;
  // Every node starts at -1 and keeps the side of the last non-band element that touches it; -1
  // counts for neither total.
  std::vector<signed char> side(model.nodes.size(), -1);  // 1 moving, 0 the rest
  for (const PlaneElement& element : model.elements) {
    const auto r = static_cast<std::size_t>(element.region);
    if (r == band) continue;
    for (int k = 0; k < element.node_count; ++k) side[element.nodes[k]] = machine.moving[r] ? 1 : 0;
  }
  // The air-gap element's nodes are reset after the loop, so they drop out even where a non-band
  // element also touches them; the band torque covers them instead.
  for (const std::int32_t node : gap.nodes()) side[static_cast<std::size_t>(node)] = -1;
  MachineTorque& torque = summary.machine;
  for (std::size_t node = 0; node < model.nodes.size(); ++node) {
    if (side[node] == 1) torque.virtual_work += forces.at(node).torque;
    if (side[node] == 0) torque.rest_virtual_work += forces.at(node).torque;
  }
  // Each region except the band adds its whole Lorentz moment to one total, chosen by its moving
  // flag.
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    if (r == band) continue;
    (machine.moving[r] ? torque.virtual_work : torque.rest_virtual_work) += lorentz[r].force.torque;
  }
  torque.angle = gap.angle();
  torque.band = gap.FieldOf(result.potential).Torque();
  torque.band_energy = gap.Energy(result.potential);
  summary.has_machine_torque = true;
}

// Each element's field once: its integrals, its centroid |B| and its nodes'
// forces (the Lorentz force to its region); then the nodes' forces to the
// regions that take them.
std::vector<Accumulated> SumOverRegions(const MagnetostaticProblem& problem,
                                        const SolveResult& result, SolveSummary& summary) {
  const SolverModel& model = problem.model();
  NodalForces forces(model.nodes.size());
  std::vector<Accumulated> region_sums(model.regions.size());
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    region_sums[r].area = problem.laws().area[r];
  }
  ElementField field;
  // Sized for a quadrilateral's four nodes; each element fills only its first node_count entries.
  double local[4] = {0, 0, 0, 0};
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    const PlaneElement& element = model.elements[e];
    const RegionLaw& law = problem.law_of(element);
    for (int k = 0; k < element.node_count; ++k) local[k] = result.potential[element.nodes[k]];
    EvaluateField(problem.corners(element), local, law, model.axisymmetric, field);
    Accumulated& sums = region_sums[static_cast<std::size_t>(element.region)];
    AddIntegrals(field, law, sums);
    const double volume = result.volume[e];
    // The magnitude of the solve's centroid B; for example, components (0.3, 0.4) give 0.5 T.
    const double b = std::hypot(result.element_b[e][0], result.element_b[e][1]);
    sums.volume += volume;
    sums.volume_b += volume * b;
    sums.max_b = std::max(sums.max_b, b);
    // Nodal forces gather in `forces` per node, while the element's Lorentz part goes straight to
    // its own region's sums.
    forces.AddElement(field, element, law.current_density, model.axisymmetric, sums.force);
  }
  const NodeElements node_elements(model.nodes.size(), model.elements);
  // MachineTorques runs before ShareNodalForces, so each region's force still holds only its
  // Lorentz force; in the other order the nodes' forces would be counted twice.
  if (problem.air_gap() != nullptr) MachineTorques(problem, result, forces, region_sums, summary);
  ShareNodalForces(model, problem.laws(), node_elements, forces,
                   [&](std::size_t r) -> Force& { return region_sums[r].force; });
  return region_sums;
}

// A region with no volume or no area gets 0 for mean_b or flux_per_turn instead of a division by
// zero.
RegionSummary Summarise(const Accumulated& sums, bool axisymmetric) {
  RegionSummary row;
  row.area = sums.area;
  row.energy = sums.energy;
  row.coenergy = sums.coenergy;
  row.remanent_coenergy = sums.remanent_coenergy;
  // For example, volumes 1 and 3 with |B| 0.2 and 0.6 give (0.2 + 1.8) / 4 = 0.5 T.
  row.mean_b = sums.volume > 0 ? sums.volume_b / sums.volume : 0;
  row.max_b = sums.max_b;
  row.flux_per_turn = sums.area > 0 ? sums.flux_area / sums.area : 0;
  // A ring's radial forces cancel, and it has no torque about the axis
  // of the kind a planar model has.
  row.force_x = axisymmetric ? 0 : sums.force.x;
  row.force_y = sums.force.y;
  row.torque = axisymmetric ? 0 : sums.force.torque;
  return row;
}

// Every field adds except max_b, which takes the larger, so a group's or the total's max_b is that
// of its largest region.
void AddTo(Accumulated& into, const Accumulated& from) {
  into.area += from.area;
  into.energy += from.energy;
  into.coenergy += from.coenergy;
  into.remanent_coenergy += from.remanent_coenergy;
  into.flux_area += from.flux_area;
  into.volume += from.volume;
  into.volume_b += from.volume_b;
  into.max_b = std::max(into.max_b, from.max_b);
  into.force.x += from.force.x;
  into.force.y += from.force.y;
  into.force.torque += from.force.torque;
}

RegionSummary RegionRow(const SolverModel& model, std::size_t r, const Accumulated& sums) {
  const SolverRegion& region = model.regions[r];
  RegionSummary row = Summarise(sums, model.axisymmetric);
  row.label = std::to_string(RegionNumber(model, r));
  // A material index of -1 or one out of range gives no material, so the row's material is 0.
  const SolverMaterial* material =
      region.material >= 0 && static_cast<std::size_t>(region.material) < model.materials.size()
          ? &model.materials[static_cast<std::size_t>(region.material)]
          : nullptr;
  // The solver files carry no kind: a magnet's material makes a magnet,
  // ampere-turns a coil.
  row.kind = material != nullptr && material->magnet ? "PMAG" : region.current != 0 ? "COIL" : "";
  row.material = material != nullptr ? material->number : 0;
  row.ampere_turns = region.current;
  return row;
}

RegionSummary GroupRow(const SolverModel& model, const std::vector<std::int32_t>& group,
                       const std::vector<Accumulated>& region_sums) {
  // The membership mask makes a region listed twice count once, and sums in region order whatever
  // the group's order.
  std::vector<unsigned char> in_group(model.regions.size(), 0);
  for (const std::int32_t r : group) in_group[static_cast<std::size_t>(r)] = 1;
  Accumulated sums;
  double ampere_turns = 0;
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    if (!in_group[r]) continue;
    AddTo(sums, region_sums[r]);
    ampere_turns += model.regions[r].current;
  }
  RegionSummary row = Summarise(sums, model.axisymmetric);
  // "group 2+5": never a region's number, even for a group of one region.
  row.label = "group ";
  // The label follows the group's own order, including any repeated region.
  for (std::size_t k = 0; k < group.size(); ++k) {
    if (k > 0) row.label += '+';
    row.label += std::to_string(RegionNumber(model, static_cast<std::size_t>(group[k])));
  }
  row.kind = "group";
  row.ampere_turns = ampere_turns;
  return row;
}

void SummariseWindings(const MagnetostaticProblem& problem, SolveSummary& summary) {
  const SolverModel& model = problem.model();
  bool magnets = false;
  for (const RegionLaw& law : problem.laws().laws) {
    // Any law with nonzero remanence counts as a magnet for the whole model, and so gives no
    // winding an inductance.
    magnets = magnets || law.remanence_x != 0 || law.remanence_y != 0;
  }
  for (const MachineWinding& winding : problem.machine().windings) {
    WindingSummary& out = summary.windings.emplace_back();
    out.name = winding.name;
    out.current = winding.current;
    std::vector<unsigned char> own(model.regions.size(), 0);
    for (const WindingSide& side : winding.sides) {
      // Reads summary.regions by region index, so the region rows must already exist. For example,
      // 10 turns at 0.002 Wb/m add 0.02.
      out.flux_linkage += side.turns * summary.regions[side.region].flux_per_turn;
      own[side.region] = 1;
    }
    // Needs no magnets and a nonzero winding current, which avoids division by zero, and every
    // current-carrying region must be one of this winding's sides.
    bool alone = !magnets && winding.current != 0;
    for (std::size_t r = 0; r < model.regions.size() && alone; ++r) {
      alone = own[r] || model.regions[r].current == 0;
    }
    if (alone) {
      out.has_inductance = true;
      // For example, a linkage of 0.02 and 4 A give 0.005 H/m.
      out.inductance = out.flux_linkage / winding.current;
    }
  }
}

}  // namespace

SolveSummary SummariseSolve(const MagnetostaticProblem& problem, const SolveResult& result,
                            const std::vector<std::vector<std::int32_t>>& groups) {
  const SolverModel& model = problem.model();
  SolveSummary summary;
  std::vector<Accumulated> region_sums = SumOverRegions(problem, result, summary);
  // The band's energy is the air-gap element's.
  if (problem.air_gap() != nullptr) {
    Accumulated& band = region_sums[*problem.machine().band];
    band.energy = band.coenergy = summary.machine.band_energy;
  }

  Accumulated total;
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    summary.regions.push_back(RegionRow(model, r, region_sums[r]));
    AddTo(total, region_sums[r]);
  }
  for (const std::vector<std::int32_t>& group : groups) {
    summary.groups.push_back(GroupRow(model, group, region_sums));
  }
  // Summarise does not set ampere-turns, so the total's are summed here from the regions.
  double ampere_turns = 0;
  for (const SolverRegion& region : model.regions) ampere_turns += region.current;
  summary.total = Summarise(total, model.axisymmetric);
  summary.total.label = "total";
  summary.total.ampere_turns = ampere_turns;
  summary.conditions = problem.boundary().applied;
  summary.sectors = problem.boundary().sectors;
  summary.sector_angle = problem.boundary().sector_angle;
  // Comes last because it reads summary.regions.
  SummariseWindings(problem, summary);
  return summary;
}

}  // namespace sheet
