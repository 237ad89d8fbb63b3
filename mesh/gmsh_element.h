// GmshElement: one triangle or quadrilateral as a Gmsh reader hands it on,
// with the node tags as the file gives them and what says its region; and
// GmshLine, one 2-node line of a physical curve.
#pragma once

#include <cstdint>

#include "mesh/gmsh_cursor.h"

namespace sheet {

struct GmshElement {
  std::uint64_t tag = 0;  // Gmsh's own element tag, for messages
  int type = 0;           // kGmshTriangle or kGmshQuadrilateral
  int node_count = 0;     // 3 or 4
  std::uint64_t nodes[4] = {0, 0, 0, 0};
  std::int64_t physical = 0;  // the physical surface group that holds it; 0: none
  std::int64_t surface = 0;   // the tag of its surface; 0 when the file does not say
  GmshPlace place;            // where it starts in the file
};

struct GmshLine {
  std::uint64_t tag = 0;  // Gmsh's own element tag, for messages
  std::uint64_t nodes[2] = {0, 0};
  std::int64_t curve = 0;  // the tag of its curve entity
  // MSH 2.2: the physical curve that holds it (a line of two groups comes
  // once per group); MSH 4.1: 0, its curve's groups are in $Entities.
  std::int64_t physical = 0;
  GmshPlace place;
};

}  // namespace sheet
