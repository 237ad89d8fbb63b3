/*
 * Builds a sweep point's tables in one pass over Model.msh: which nodes turn, and each drawn
 * element's cell. It also keeps the angle's cosine and sine for Place and TurnDirection.
 */
#include "view/mesh_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "view/mesh_pass.h"

namespace sheet {

MeshMotion::MeshMotion(const std::vector<std::int32_t>& moving, std::int32_t band)
    : moving_(moving), band_(band) {
  MeshPass mesh;
  moves_.assign(static_cast<std::size_t>(mesh.node_count()), 0);
  cells_.assign(static_cast<std::size_t>(mesh.element_count()), -1);
  // The node block is read and thrown away, because the element block can only be read after it.
  mesh.ForEachNode([](std::int64_t, const MeshNode&) {});
  mesh.ForEachElement([&](std::int64_t j, const MeshElement& element) {
    if (!Drawn(element)) return;
    // Drawn elements get cells 0, 1, 2 in mesh order, and band elements keep -1; with the band at
    // position 2 of 4, the cells are 0, 1, -1, 2.
    cells_[static_cast<std::size_t>(j)] = cell_count_++;
    if (!Moves(element.region)) return;
    for (int k = 0; k < element.node_count; ++k) moves_[element.nodes[k] - 1] = 1;
  });
}

void MeshMotion::Turn(double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  cos_ = std::cos(radians);
  sin_ = std::sin(radians);
}

bool MeshMotion::Moves(std::int32_t region) const {
  return std::find(moving_.begin(), moving_.end(), region) != moving_.end();
}

}  // namespace sheet
