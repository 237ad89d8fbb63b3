// The boundary of a mesh of triangles and quadrilaterals: the edges that one
// element only has (an edge is a pair of node numbers, either way round),
// chained into loops, and what each loop is: the mesh's outline, the edge of
// a hole, or the outline of a part that touches the rest along no edge.
//
// The elements go counter-clockwise (sheetmesh turns the others round), so
// every boundary edge, taken the way its element goes, has the mesh on its
// left and the empty space on its right. A loop around the mesh then goes
// counter-clockwise (a positive signed area), a loop around a hole clockwise
// (a negative one). The counter-clockwise loop of the largest area is the
// mesh's outline; any other counter-clockwise loop is the outline of a
// separate part (an island, drawn with curves of its own beside the
// others').
//
// Where loops meet at a node (two holes touching at a corner), a loop leaves
// the node by the boundary edge met first turning counter-clockwise from the
// edge it came in by: across the empty space on its right, to the edge on
// that space's other side. So touching holes stay two holes, and two parts
// that touch at a node make one outline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/element_geometry.h"

namespace sheet {

struct BoundaryEdge {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  friend bool operator==(const BoundaryEdge&, const BoundaryEdge&) = default;
};

// The sides of the elements, taken one element at a time: a side waits in the
// table until another element has the same edge, either way round, and both
// go. What is left at the end are the boundary edges, each the way its
// element goes (an edge of three elements, which elements that do not overlap
// never have, is left too). For elements in a mesher's order the sides that
// wait are a narrow front, so the table stays small; it never holds more than
// the mesh's distinct edges. No allocation per side: one open-addressed table
// of 8 bytes a slot, at most a quarter full so that runs of full slots stay
// short. Node numbers lie below 2^31, as those of Model.msh do.
class BoundaryEdgeSet {
 public:
  BoundaryEdgeSet();

  // `nodes` holds `count` (3 or 4) node numbers, in the element's order.
  void AddElement(const std::uint32_t* nodes, int count) {
    for (int k = 0; k + 1 < count; ++k) AddSide(nodes[k], nodes[k + 1]);
    AddSide(nodes[count - 1], nodes[0]);
  }
  // A side from one node to another; a side from a node to itself is no edge.
  void AddSide(std::uint32_t from, std::uint32_t to) {
    if (from == to) [[unlikely]] {
      return;
    }
    const bool flipped = from > to;
    const std::uint64_t edge = flipped ? Key(to, from) : Key(from, to);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Home(edge);
    for (std::uint64_t slot; (slot = slots_[at]) != 0; at = (at + 1) & mask) {
      if ((slot & ~kFlipped) == edge) {
        Erase(at);
        return;
      }
    }
    slots_[at] = flipped ? edge | kFlipped : edge;
    if (++count_ * 4 > slots_.size()) Grow();
  }

  // The edges waiting now.
  std::size_t size() const { return count_; }
  // The edges left, sorted by `from`, then `to`.
  std::vector<BoundaryEdge> Edges() const;

 private:
  // A slot holds an edge as its lower node << 32 | its higher node, with
  // kFlipped set when the side went from the higher node; 0 when empty.
  static constexpr std::uint64_t kFlipped = std::uint64_t{1} << 63;
  static std::uint64_t Key(std::uint32_t lower, std::uint32_t higher) {
    return std::uint64_t{lower} << 32 | higher;
  }
  // Fibonacci hashing: the top bits of the edge times 2^64 over the golden
  // ratio.
  std::size_t Home(std::uint64_t edge) const {
    return static_cast<std::size_t>((edge * 0x9E3779B97F4A7C15) >> shift_);
  }
  void Erase(std::size_t at);
  void Grow();

  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
  int shift_ = 0;  // 64 - log2 of the slot count
};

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
