// The element types of Gmsh's mesh files, by their type number: what each
// one is, so that a reader can skip the points and lines, keep the 3-node
// triangles and 4-node quadrilaterals, and refuse the rest with a reason.
#pragma once

#include <cstdint>
#include <string>

namespace sheet {

struct GmshElementType {
  int number = 0;
  int dimension = 0;  // 0 points, 1 lines, 2 surfaces, 3 volumes
  int order = 0;
  int node_count = 0;
  const char* name = "";  // "6-node triangle"
};

inline constexpr int kGmshLine = 1;           // 2-node line
inline constexpr int kGmshTriangle = 2;       // 3-node triangle
inline constexpr int kGmshQuadrilateral = 3;  // 4-node quadrilateral

// The type of that number, or nullptr for a number Gmsh does not define (or
// one without a fixed node count, such as polygons).
const GmshElementType* FindGmshElementType(std::int64_t number);

// "type 9 (6-node triangle)".
std::string DescribeGmshElementType(const GmshElementType& type);

}  // namespace sheet
