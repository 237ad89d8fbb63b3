// The mesh at a point of a machine's sweep: the moving part turned by the
// point's angle about the origin, counterclockwise, and the air-gap band left
// out. The nodes of the moving regions' elements turn, the band's inner
// circle with them; the band's elements are not drawn, nor written to the
// point's Model.vtu, since their outer nodes stay where they are and they
// would cross each other. Regions as Machine.csv names them (rows `band` and
// `moving`, formats/machine_sheet.h).
#pragma once

#include <cstdint>
#include <vector>

#include "formats/model_msh_reader.h"

namespace sheet {

class MeshMotion {
 public:
  // Which nodes move, from a pass over Model.msh's elements; `band` 0 for
  // none. The angle is 0 until Turn.
  MeshMotion(const std::vector<std::int32_t>& moving, std::int32_t band);

  // The moving part's angle from the mesh, in degrees.
  void Turn(double degrees);

  // Node i (from 0) where it is at the angle.
  MeshNode Place(std::int64_t i, MeshNode node) const {
    if (i < 0 || static_cast<std::size_t>(i) >= moves_.size() || !moves_[i]) return node;
    const double x = node.x, y = node.y;
    node.x = cos_ * x - sin_ * y;
    node.y = sin_ * x + cos_ * y;
    return node;
  }
  // Whether the region turns with the moving part.
  bool Moves(std::int32_t region) const;
  // A direction of a moving region (a magnet's), turned with it.
  void TurnDirection(double& x, double& y) const {
    const double x0 = x;
    x = cos_ * x0 - sin_ * y;
    y = sin_ * x0 + cos_ * y;
  }
  // Whether the element is drawn: all but the band's.
  bool Drawn(const MeshElement& element) const { return band_ == 0 || element.region != band_; }
  // Element j's cell in Model.vtu (from 0), -1 for the band's.
  std::int32_t Cell(std::int64_t j) const { return cells_[static_cast<std::size_t>(j)]; }
  std::int32_t cell_count() const { return cell_count_; }

 private:
  std::vector<std::int32_t> moving_;
  std::int32_t band_ = 0;
  std::vector<unsigned char> moves_;  // per node
  std::vector<std::int32_t> cells_;   // per element
  std::int32_t cell_count_ = 0;
  double cos_ = 1.0, sin_ = 0.0;
};

}  // namespace sheet
