#include "solve/region_laws.h"

#include <string>

#include "common/fatal_exit.h"
#include "solve/magnet_law.h"
#include "solve/message_numbers.h"

namespace sheet {
namespace {

std::string RegionName(const SolverModel& model, std::size_t r) {
  return "region " + std::to_string(RegionNumber(model, r));
}

// A soft material's curve: from (0, 0), then at least one point more.
void CheckSoftCurve(const SolverModel& model, const SolverMaterial& material) {
  const std::string name = "material " + std::to_string(material.number);
  const BhPoint& first = material.points.front();
  if (first.h != 0 || first.b != 0) {
    FatalExit({model.files.curves, 0, 0,
               name + ": the B-H curve must start at (0, 0), and its first point is (" +
                   Shortest(first.h) + ", " + Shortest(first.b) + ")"});
  }
  if (material.points.size() < 2) {
    FatalExit({model.files.curves, 0, 0,
               name + ": the B-H curve has the point (0, 0) alone; a linear material takes a "
                      "second point (H, B), and a nonlinear one more points"});
  }
}

}  // namespace

RegionLaws BuildRegionLaws(const SolverModel& model, const std::vector<double>& areas) {
  RegionLaws result;
  result.laws.resize(model.regions.size());
  std::vector<double>& region_area = result.area;
  region_area.assign(model.regions.size(), 0);
  std::vector<unsigned char> used(model.regions.size(), 0);
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    region_area[model.elements[e].region] += areas[e];
    used[model.elements[e].region] = 1;
  }
  // One curve per material, however many regions are made of it.
  std::vector<const BhCurve*> curve_of_material(model.materials.size(), nullptr);

  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    if (!used[r]) continue;
    const SolverRegion& region = model.regions[r];
    const std::string region_name = RegionName(model, r);
    RegionLaw& law = result.laws[r];
    if (!std::isfinite(region.current)) {
      FatalExit({model.files.regions, 0, 0,
                 region_name + ": its current " + Shortest(region.current) + " is not finite"});
    }
    law.current_density = region.current / region_area[r];

    if (region.material < 0) {
      FatalExit({model.files.regions, 0, 0, region_name + " has no material"});
    }
    if (static_cast<std::size_t>(region.material) >= model.materials.size()) {
      FatalExit({model.files.regions, 0, 0,
                 region_name + " is of material index " + std::to_string(region.material) +
                     ", beyond the " + std::to_string(model.materials.size()) + " materials"});
    }
    const SolverMaterial& material = model.materials[region.material];
    if (material.points.empty()) {
      FatalExit({model.files.curves, 0, 0,
                 region_name + " is of material " + std::to_string(material.number) +
                     ", which has no B-H points"});
    }
    if (material.magnet) {
      const MagnetLaw magnet = MakeMagnetLaw(model, material, region, region_name);
      law.kind = LawKind::magnet;
      law.reluctivity = magnet.reluctivity;
      law.remanence_x = magnet.remanence_x;
      law.remanence_y = magnet.remanence_y;
      continue;
    }
    CheckSoftCurve(model, material);
    if (material.points.size() == 2) {
      CheckRisingPoints(material, model.files.curves);
      law.kind = LawKind::linear;
      law.reluctivity = material.points[1].h / material.points[1].b;
      continue;
    }
    const BhCurve*& curve = curve_of_material[region.material];
    if (curve == nullptr) curve = &result.curves.emplace_back(material, model.files.curves);
    law.kind = LawKind::curve;
    law.curve = curve;
    result.nonlinear = true;
  }
  return result;
}

}  // namespace sheet
