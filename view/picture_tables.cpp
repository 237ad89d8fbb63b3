/*
 * Fills the picture's tables in two steps. ReadNodeTable builds the node table and the x and y
 * ranges from the node block. ReadPictureResults then puts each node's value into the third float
 * of its entry and one magnitude (and, for arrows, a vector) into each element's slot. Last, it
 * gathers the value ranges and notes whether any node or element got no result; it indexes
 * t.nodes, so it needs the table ReadNodeTable returned.
 */
#include "view/picture_tables.h"

#include <cmath>
#include <limits>

#include "view/result_files.h"

namespace sheet {

PictureTables ReadNodeTable(MeshPass& mesh) {
  PictureTables t;
  // Every float starts as NaN, so a node the block never names keeps NaN coordinates and a NaN
  // value.
  t.nodes.assign(3 * static_cast<std::size_t>(mesh.node_count()),
                 std::numeric_limits<float>::quiet_NaN());
  mesh.ForEachNode([&](std::int64_t i, const MeshNode& node) {
    t.nodes[3 * i] = static_cast<float>(node.x);
    t.nodes[3 * i + 1] = static_cast<float>(node.y);
    // A node with a non-finite coordinate stays in the table but does not widen the x and y
    // ranges.
    if (std::isfinite(node.x) && std::isfinite(node.y)) {
      t.x.Take(node.x);
      t.y.Take(node.y);
    }
  });
  return t;
}

void ReadPictureResults(const MeshPass& mesh, PictureTables& t, bool vectors) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  t.magnitudes.assign(static_cast<std::size_t>(mesh.element_count()), nan);
  if (vectors) t.vectors.assign(2 * static_cast<std::size_t>(mesh.element_count()), nan);
  ReadResults(
      mesh.counts(),
      [&](std::uint64_t i, double value) { t.nodes[3 * i + 2] = static_cast<float>(value); },
      [&](std::uint64_t j, const ElementResultRecord& element, double) {
        t.magnitudes[j] = static_cast<float>(ResultMagnitude(element));
        if (vectors) {
          t.vectors[2 * j] = static_cast<float>(element.vector[0]);
          t.vectors[2 * j + 1] = static_cast<float>(element.vector[1]);
        }
      });
  // Runs only after all result files are read, so a value still NaN here marks a node that no file
  // gave a result.
  for (std::size_t i = 0; i < t.nodes.size(); i += 3) {
    t.values.Take(t.nodes[i + 2]);
    if (std::isnan(t.nodes[i + 2])) t.node_without_result = true;
  }
  for (const float m : t.magnitudes) {
    t.magnitudes_range.Take(m);
    if (std::isnan(m)) t.element_without_result = true;
  }
}

}  // namespace sheet
