// Model.msh, the mesh that sheetprep, sheetpost and sheetview read and
// sheetmesh writes: three header lines; the counts line "%d%c%d" (element
// count first, node count second) and its rest; one line ("Nodes"); the node
// lines "n,x,y,0"; two lines ("End of nodes", "Elements"); the element lines
// "n,type,region,nodes...,0" (type 203: three nodes, 204: four); and a last
// line ("End of elements"). Nodes and elements are known by their position
// in the file, counted from 1; the own numbers the mesh gives them are read
// and dropped. Coordinates are in millimetres.
#pragma once

#include <cstdint>

namespace sheet {

inline constexpr std::int32_t kTriangleType = 203;
inline constexpr std::int32_t kQuadrilateralType = 204;

struct MeshCounts {
  std::int32_t element_count = 0;
  std::int32_t node_count = 0;
};

struct MeshNode {
  double x = 0.0;
  double y = 0.0;
};

struct MeshElement {
  std::int32_t type = 0;
  std::int32_t region = 0;
  std::int32_t nodes[4] = {0, 0, 0, 0};
  int node_count = 3;  // 4 for type 204
};

}  // namespace sheet
