/*
 * Gives each node's force to the regions that touch it. Regions are first ranked by material and
 * current; then each coil that is not magnetic gets a receiver, the magnetic region it passes its
 * share to; last, each node's force is split equally among the highest-ranked regions at the node
 * and added to their receivers through region_force.
 */
#include "solve/force_sharing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sheet {
namespace {

// Rank = 2 * material + 1 for a current: a region of mu0 0, a coil of mu0 1, magnetic material 2
// or 3 with current, a magnet 4 or 5. A linear law counts as mu0 when mu0 times its reluctivity is
// within 1e-3 of 1.
int NodeRank(const RegionLaw& law, double current) {
  const bool vacuum = law.kind == LawKind::linear && std::fabs(law.reluctivity * kMu0 - 1) <= 1e-3;
  const int material = law.kind == LawKind::magnet ? 2 : vacuum ? 0 : 1;
  return 2 * material + (current != 0 ? 1 : 0);
}

}  // namespace

void ShareNodalForces(const SolverModel& model, const RegionLaws& laws,
                      const NodeElements& node_elements, const NodalForces& forces,
                      const std::function<Force&(std::size_t)>& region_force) {
  const std::size_t region_count = model.regions.size();
  std::vector<int> rank(region_count);
  for (std::size_t r = 0; r < region_count; ++r) {
    rank[r] = NodeRank(laws.laws[r], model.regions[r].current);
  }
  const auto magnetic = [&rank](std::size_t r) { return rank[r] >= 2; };
  std::vector<std::int32_t> regions;
  // Refills the shared regions vector with the distinct regions of the node's elements, in order
  // of first appearance.
  const auto regions_of = [&](std::size_t node) {
    regions.clear();
    for (const std::int32_t e : node_elements.of(static_cast<std::int32_t>(node))) {
      const std::int32_t region = model.elements[static_cast<std::size_t>(e)].region;
      if (std::find(regions.begin(), regions.end(), region) == regions.end()) {
        regions.push_back(region);
      }
    }
  };
  // The region that takes what a coil's nodes carry: the coil itself, or
  // the magnet or iron it touches.
  std::vector<std::int32_t> receiver(region_count);
  for (std::size_t r = 0; r < region_count; ++r) receiver[r] = static_cast<std::int32_t>(r);
  const std::size_t node_count = model.nodes.size();
  // Scans every node, so a coil's receiver is the best magnetic region it touches anywhere:
  // highest rank, then lowest number. While the receiver is still the coil itself, the first
  // magnetic region found takes over.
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
      // Keeps only the regions of the node's highest rank; a node that no element uses has no
      // takers and gives nothing.
      if (node_rank > best) best = node_rank, takers.clear();
      if (node_rank == best) takers.push_back(region);
    }
    // Two regions of equal rank get half each; a magnet beside iron gets it all.
    const double share = takers.empty() ? 0.0 : 1.0 / static_cast<double>(takers.size());
    const Force& force = forces.at(node);
    for (const std::int32_t region : takers) {
      Force& taken =
          region_force(static_cast<std::size_t>(receiver[static_cast<std::size_t>(region)]));
      taken.x += share * force.x;
      taken.y += share * force.y;
      taken.torque += share * force.torque;
    }
  }
}

}  // namespace sheet
