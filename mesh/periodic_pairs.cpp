/*
 * Turns each $Periodic link between two curves that carry physical lines into a PeriodicCurvePair,
 * with its 2D map in millimetres and its node pairs in Model.msh numbers. A link is refused
 * through the cursor when it lacks its affine map, when its two curves show different node counts,
 * or when any node pair fails a check. Each curve's node count is the number of distinct end nodes
 * of its lines. Every node pair must be in the node table, be numbered, and lie within
 * kPeriodicTolerance times the model's size (in file units) of where the map puts its master.
 */
#include "mesh/periodic_pairs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/format_number.h"
#include "mesh/mesh_conversion.h"

namespace sheet {
namespace {

// Within this, relative to the size of the model, the map takes a node onto
// its master. Gmsh places the nodes of a mesh copied round by Periodic
// Surface to about 2e-9 of the model's size; a wrong map is off by far more.
constexpr double kPeriodicTolerance = 1e-7;

// Names the link in every failure message, slave first, for example "periodic curve 7 (master
// curve 3)".
std::string Pair(const GmshPeriodicCurves& link) {
  return "periodic curve " + std::to_string(link.slave) + " (master curve " +
         std::to_string(link.master) + ")";
}

// How many nodes the file shows on `curve`: those of its lines, where the
// file holds them, else none.
std::size_t LineNodeCount(const std::vector<GmshLine>& lines, std::int64_t curve) {
  std::vector<std::uint64_t> tags;
  for (const GmshLine& line : lines) {
    if (line.curve == curve) tags.insert(tags.end(), line.nodes, line.nodes + 2);
  }
  std::sort(tags.begin(), tags.end());
  return static_cast<std::size_t>(std::unique(tags.begin(), tags.end()) - tags.begin());
}

// Takes the tags by value, so sorting leaves the caller's vector as it was.
std::size_t DistinctCount(std::vector<std::uint64_t> tags) {
  std::sort(tags.begin(), tags.end());
  return static_cast<std::size_t>(std::unique(tags.begin(), tags.end()) - tags.begin());
}

}  // namespace

std::vector<PeriodicCurvePair> ConvertPeriodicPairs(const GmshPeriodic& periodic,
                                                    const GmshNodeTable& nodes,
                                                    const std::vector<GmshLine>& lines,
                                                    double scale, double size,
                                                    const GmshCursor& cursor) {
  std::vector<PeriodicCurvePair> pairs;
  std::vector<std::int64_t> named;  // the curves of physical curves
  for (const GmshLine& line : lines) named.push_back(line.curve);
  // Sorted and deduplicated so that each link can test its two curves with std::binary_search.
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  // A link is kept only when both its slave and master curves carry lines; any other link is
  // skipped without a failure.
  for (const GmshPeriodicCurves& link : periodic.curves) {
    if (!std::binary_search(named.begin(), named.end(), link.slave) ||
        !std::binary_search(named.begin(), named.end(), link.master)) {
      continue;
    }
    if (!link.has_affine) {
      cursor.FailAt(link.place, Pair(link) +
                                    " comes without its affine map: sheetmesh needs the map "
                                    "from master to slave (Periodic Curve {...} = {...} "
                                    "Translate {...} or Rotate {...})");
    }
    std::vector<std::uint64_t> slaves;
    std::vector<std::uint64_t> masters;
    for (const GmshPeriodicNodes& tie : link.nodes) {
      slaves.push_back(tie.slave);
      masters.push_back(tie.master);
    }
    // Index 0 is the slave curve and index 1 the master.
    std::size_t counts[2] = {LineNodeCount(lines, link.slave), LineNodeCount(lines, link.master)};
    // A count of zero falls back to the distinct tags among the link's node pairs, on that side.
    if (counts[0] == 0) counts[0] = DistinctCount(slaves);
    if (counts[1] == 0) counts[1] = DistinctCount(masters);
    if (counts[0] != counts[1]) {
      cursor.FailAt(link.place,
                    Pair(link) + ": the curves have different node counts, " +
                        std::to_string(counts[0]) + " and " + std::to_string(counts[1]) +
                        ": a periodic curve's nodes pair off one to one with its master's");
    }

    PeriodicCurvePair& pair = pairs.emplace_back();
    pair.slave_curve = link.slave;
    pair.master_curve = link.master;
    const double* a = link.affine;
    // Gmsh's affine map is a row-major 4x4 matrix. The 2D map keeps the x-y block (entries 0, 1, 4
    // and 5) and the x and y translations (entries 3 and 7), with the translations multiplied by
    // `scale` into millimetres.
    pair.map = {a[0], a[1], a[4], a[5], a[3] * scale, a[7] * scale};
    // In the Gmsh file's units, as `size` is; a size of 200 gives 2e-5.
    const double tolerance = kPeriodicTolerance * size;
    for (const GmshPeriodicNodes& tie : link.nodes) {
      std::uint32_t numbers[2];
      const GmshNode* points[2];
      const std::uint64_t tags[2] = {tie.slave, tie.master};
      // k is 0 for the slave node and 1 for its master; each must be in the table and have a
      // Model.msh number.
      for (int k = 0; k < 2; ++k) {
        const std::string which = k == 0 ? "node " : "master node ";
        const std::uint32_t slot = nodes.Find(tags[k]);
        if (slot == GmshNodeTable::kNotFound) {
          cursor.FailAt(tie.place,
                        Pair(link) + ": " + which + std::to_string(tags[k]) + " is not in $Nodes");
        }
        // Number 0 marks a node that no triangle or quadrilateral uses, so Model.msh has no such
        // node.
        numbers[k] = nodes.number(slot);
        if (numbers[k] == 0) {
          cursor.FailAt(tie.place, Pair(link) + ": " + which + std::to_string(tags[k]) +
                                       " is a node of no triangle or quadrilateral");
        }
        points[k] = &nodes.node(slot);
      }
      const GmshNode& slave = *points[0];
      const GmshNode& master = *points[1];
      // Maps the master node with the full matrix in file units, z terms included, to compare the
      // result with the slave's place.
      const double x = a[0] * master.x + a[1] * master.y + a[2] * master.z + a[3];
      const double y = a[4] * master.x + a[5] * master.y + a[6] * master.z + a[7];
      const double apart = std::hypot(slave.x - x, slave.y - y);
      // Written as a negation so that a NaN distance is refused too.
      if (!(apart <= tolerance)) {
        // Appended piece by piece: GCC 12 warns of an overlap (-Wrestrict)
        // that is not there in "(" + Shortest(...).
        const auto at = [scale](double u, double v) {
          std::string text = "(";
          text += Shortest(u * scale);
          text += ", ";
          text += Shortest(v * scale);
          text += ") mm";
          return text;
        };
        // Coordinates and the distance are reported in millimetres by multiplying with `scale`.
        cursor.FailAt(tie.place, Pair(link) + ": node " + std::to_string(tie.slave) + " at " +
                                     at(slave.x, slave.y) + " lies " + Shortest(apart * scale) +
                                     " mm from " + at(x, y) +
                                     ", where the map puts its master node " +
                                     std::to_string(tie.master) + " at " + at(master.x, master.y) +
                                     ", more than " + Shortest(kPeriodicTolerance) +
                                     " of the model's size " + Shortest(size * scale) + " mm");
      }
      // Stored in Model.msh numbers, slave then master.
      pair.nodes.push_back({numbers[0], numbers[1]});
    }
  }
  return pairs;
}

}  // namespace sheet
