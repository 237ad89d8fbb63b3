// The boundary of a mesh of triangles and quadrilaterals: the edges that one
// element only has (fem/boundary_edge_set.h, fem/boundary_sides.h), chained
// into loops, and what each loop is: the mesh's outline, the edge of a hole,
// or the outline of a part that touches the rest along no edge. sheetmesh
// warns of holes and separate parts with it, and sheetsolve refuses them.
//
// Every boundary edge is taken with its element on its left (the way a
// counter-clockwise element goes), so the empty space is on its right. A loop around the mesh then
// goes counter-clockwise (a positive signed area), a loop around a hole clockwise (a negative one).
// The counter-clockwise loop of the largest area is the mesh's outline; any other counter-clockwise
// loop is the outline of a separate part (an island, drawn with curves of its own beside the
// others').
//
// Where loops meet at a node (two holes touching at a corner), a loop leaves
// the node by the boundary edge met first turning counter-clockwise from the
// edge it came in by: across the empty space on its right, to the edge on
// that space's other side. So touching holes stay two holes, and two parts
// that touch at a node make one outline.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fem/boundary_edge_set.h"
#include "fem/planar_mesh.h"

namespace sheet {

struct BoundaryLoop {
  std::uint32_t node = 0;  // the lowest node number on the loop
  std::size_t edges = 0;
  double area = 0.0;  // signed: positive for a loop that goes counter-clockwise
};

struct MeshBoundary {
  // The counter-clockwise loops: the mesh's outline, the one of the largest
  // area, first; then the outlines of separate parts, by node.
  std::vector<BoundaryLoop> outlines;
  // The clockwise loops, by node.
  std::vector<BoundaryLoop> holes;
};

// The nodes of `edges`, sorted, each once.
std::vector<std::uint32_t> BoundaryNodes(const std::vector<BoundaryEdge>& edges);

// The loops of `edges`, as BoundaryEdgeSet::Edges() gives them; `nodes` is
// BoundaryNodes(edges) and `points[i]` where `nodes[i]` lies. Every edge goes
// into one loop. Edges that make no closed loop (only broken meshes have
// them) end their loop where the chain breaks.
MeshBoundary TraceBoundary(const std::vector<BoundaryEdge>& edges,
                           const std::vector<std::uint32_t>& nodes,
                           const std::vector<PlanePoint>& points);

}  // namespace sheet
