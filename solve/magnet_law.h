// A permanent magnet's linear law: B = mu0 mur H + Br d, so that
// H = nu (B - Br d) with nu = 1 / (mu0 mur).
//
// Br is the region's remanence (T) and d the unit vector of its direction.
// The recoil permeability mur is the slope of the material's last two B-H
// points, whose B is in 1e-4 T: ((B_n - B_n-1) / 10000) / (H_n - H_n-1) / mu0;
// 1 for a curve of fewer than two points.
#pragma once

#include <string>

#include "solve/solver_model.h"

namespace sheet {

struct MagnetLaw {
  double reluctivity = 0;                   // nu, m/H
  double remanence_x = 0, remanence_y = 0;  // Br d, T
};

// A failure names the material in model.files.curves, or the region (as
// `region_name`) in model.files.regions.
MagnetLaw MakeMagnetLaw(const SolverModel& model, const SolverMaterial& material,
                        const SolverRegion& region, const std::string& region_name,
                        const MaterialInSheets& material_places = MaterialInSheets{},
                        const RegionInSheets& region_places = RegionInSheets{});

}  // namespace sheet
