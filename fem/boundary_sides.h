// The boundary edges of a mesh held in memory, found node by node through
// which elements each node belongs to: the sides that one element only has,
// each turned so that its element lies on its left, as fem/boundary_loops.h
// takes them. Elements may go either way round. A side that three or more
// elements have is where elements overlap; the first one found, in node
// order, is given back instead of the edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fem/boundary_edge_set.h"
#include "fem/node_elements.h"
#include "fem/planar_mesh.h"

namespace sheet {

struct OverlappingSide {
  // The side as the lowest-numbered of its elements goes along it.
  std::int32_t from = 0, to = 0;
  std::size_t elements = 0;  // 3 or more
};

struct BoundarySides {
  std::vector<BoundaryEdge> edges;  // sorted by `from`, then `to`
  bool overlap = false;             // when true, `overlapping` says where, and edges is empty
  OverlappingSide overlapping;
};

BoundarySides FindBoundarySides(std::span<const PlanePoint> points,
                                std::span<const PlaneElement> elements,
                                const NodeElements& node_elements);

}  // namespace sheet
