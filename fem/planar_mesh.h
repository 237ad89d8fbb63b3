// A first-order planar mesh in memory: points in the x-y plane, and elements
// of three corners (a linear triangle) or four (a bilinear quadrilateral)
// that name them by index from 0. The programs' own files number nodes and
// elements from 1; whoever reads one into these types takes the 1 off.
#pragma once

#include <cstdint>

namespace sheet {

inline constexpr int kMostCorners = 4;

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

struct PlaneElement {
  int node_count = 3;                               // 3 or 4
  std::int32_t nodes[kMostCorners] = {0, 0, 0, 0};  // indices into the points
  std::int32_t region = 0;                          // index into the regions
};

}  // namespace sheet
