// Small meshes of unit cells for the tests of the boundary: grids of
// quadrilaterals or triangles, with cells left out, numbered from 1 as
// Model.msh numbers nodes.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "fem/planar_mesh.h"

namespace sheet::testing {

struct TestMesh {
  std::vector<PlanePoint> points;  // node n at points[n - 1]
  std::vector<std::vector<std::uint32_t>> elements;
};

// A grid of `columns` x `rows` unit cells with its lower left corner at
// (x, y), the cells of `missing` ((column, row) pairs) left out; nodes
// numbered row by row after those already in `mesh`. Each cell is a
// counter-clockwise quadrilateral, or two triangles.
inline void AddGrid(TestMesh& mesh, int columns, int rows, double x, double y, bool triangles,
                    const std::set<std::pair<int, int>>& missing = {}) {
  const auto first = static_cast<std::uint32_t>(mesh.points.size() + 1);
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) mesh.points.push_back({x + i, y + j});
  }
  const auto node = [&](int i, int j) {
    return first + static_cast<std::uint32_t>(j * (columns + 1) + i);
  };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      if (missing.count({i, j}) != 0) continue;
      const std::uint32_t a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1),
                          d = node(i, j + 1);
      if (triangles) {
        mesh.elements.push_back({a, b, c});
        mesh.elements.push_back({a, c, d});
      } else {
        mesh.elements.push_back({a, b, c, d});
      }
    }
  }
}

}  // namespace sheet::testing
