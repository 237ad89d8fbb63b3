#include "mesh/boundary_loops.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace sheet {
namespace {

constexpr std::size_t kFirstTableSize = 1024;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The edges of a boundary by node, and the choice of the way on at a node.
class BoundaryWalk {
 public:
  BoundaryWalk(const std::vector<BoundaryEdge>& edges, const std::vector<std::uint32_t>& nodes,
               const std::vector<PlanePoint>& points)
      : points_(points), from_(edges.size()), to_(edges.size()), first_out_(nodes.size() + 1, 0) {
    const auto index = [&](std::uint32_t node) {
      return static_cast<std::uint32_t>(std::lower_bound(nodes.begin(), nodes.end(), node) -
                                        nodes.begin());
    };
    for (std::size_t e = 0; e < edges.size(); ++e) {
      from_[e] = index(edges[e].from);
      to_[e] = index(edges[e].to);
      ++first_out_[from_[e] + 1];
    }
    // The edges come sorted by `from`: those leaving node i are
    // first_out_[i] up to first_out_[i + 1].
    for (std::size_t i = 0; i < nodes.size(); ++i) first_out_[i + 1] += first_out_[i];
  }

  std::size_t from(std::size_t edge) const { return from_[edge]; }
  std::size_t to(std::size_t edge) const { return to_[edge]; }

  // The edge that follows `in` on its loop: of those leaving the node it
  // ends at, the first met turning counter-clockwise from the way back along
  // `in`. kNone when no edge leaves that node.
  std::size_t Next(std::size_t in) const {
    const std::size_t node = to_[in];
    const std::size_t first = first_out_[node];
    const std::size_t end = first_out_[node + 1];
    if (end - first <= 1) return first == end ? kNone : first;
    const PlanePoint& at = points_[node];
    const PlanePoint& back = points_[from_[in]];
    const double back_x = back.x - at.x;
    const double back_y = back.y - at.y;
    std::size_t best = kNone;
    double best_turn = 0.0;
    for (std::size_t out = first; out < end; ++out) {
      const PlanePoint& on = points_[to_[out]];
      const double x = on.x - at.x;
      const double y = on.y - at.y;
      // The angle from the way back to the way out, in (0, 2 pi].
      double turn = std::atan2(Cross(back_x, back_y, x, y), back_x * x + back_y * y);
      if (turn <= 0.0) turn += 2.0 * std::numbers::pi;
      if (best == kNone || turn < best_turn) {
        best = out;
        best_turn = turn;
      }
    }
    return best;
  }

 private:
  const std::vector<PlanePoint>& points_;
  std::vector<std::uint32_t> from_;  // index of each edge's node in `nodes`
  std::vector<std::uint32_t> to_;
  std::vector<std::size_t> first_out_;
};

}  // namespace

BoundaryEdgeSet::BoundaryEdgeSet(std::uint32_t largest_node)
    : slots_((std::size_t{largest_node} + 1) * kSlotsPerNode, 0), slot_nodes_(largest_node + 1) {}

void BoundaryEdgeSet::Overflow(std::uint32_t lower, std::uint32_t higher, bool flipped) {
  if (others_.Remove(Key(lower, higher))) {
    --count_;
  } else {
    others_.Insert(Key(lower, higher) | (flipped ? kFlipped : 0));
    ++count_;
  }
}

bool BoundaryEdgeSet::EdgeTable::Remove(std::uint64_t key) {
  if (count_ == 0) return false;
  const std::size_t mask = slots_.size() - 1;
  std::size_t empty = Home(key);
  for (; slots_[empty] != 0; empty = (empty + 1) & mask) {
    if ((slots_[empty] & ~kFlipped) == key) break;
  }
  if (slots_[empty] == 0) return false;
  --count_;
  // The entries after the emptied slot that may move back into it do, so
  // that every entry stays reachable from its home.
  for (std::size_t next = (empty + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
    const std::size_t home = Home(slots_[next] & ~kFlipped);
    // It may move unless its home lies after the empty slot, up to it.
    if (((next - home) & mask) >= ((next - empty) & mask)) {
      slots_[empty] = slots_[next];
      empty = next;
    }
  }
  slots_[empty] = 0;
  return true;
}

void BoundaryEdgeSet::EdgeTable::Insert(std::uint64_t entry) {
  if ((count_ + 1) * 4 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = Home(entry & ~kFlipped);
  while (slots_[at] != 0) at = (at + 1) & mask;
  slots_[at] = entry;
  ++count_;
}

void BoundaryEdgeSet::EdgeTable::Grow() {
  std::vector<std::uint64_t> old(std::max<std::size_t>(2 * slots_.size(), kFirstTableSize), 0);
  old.swap(slots_);
  shift_ = 64 - std::countr_zero(slots_.size());
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint64_t entry : old) {
    if (entry == 0) continue;
    std::size_t at = Home(entry & ~kFlipped);
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = entry;
  }
}

std::vector<BoundaryEdge> BoundaryEdgeSet::Edges() const {
  std::vector<BoundaryEdge> edges;
  edges.reserve(count_);
  for (std::size_t at = 0; at < slots_.size(); ++at) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0) continue;
    const auto lower = static_cast<std::uint32_t>(at / kSlotsPerNode);
    const std::uint32_t higher = slot & ~kFlippedBit;
    edges.push_back((slot & kFlippedBit) != 0 ? BoundaryEdge{higher, lower}
                                              : BoundaryEdge{lower, higher});
  }
  for (const std::uint64_t entry : others_.slots()) {
    if (entry == 0) continue;
    const auto lower = static_cast<std::uint32_t>(entry >> 32 & 0x7FFFFFFF);
    const auto higher = static_cast<std::uint32_t>(entry);
    edges.push_back((entry & kFlipped) != 0 ? BoundaryEdge{higher, lower}
                                            : BoundaryEdge{lower, higher});
  }
  std::sort(edges.begin(), edges.end(), [](const BoundaryEdge& a, const BoundaryEdge& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  });
  return edges;
}

std::vector<std::uint32_t> BoundaryNodes(const std::vector<BoundaryEdge>& edges) {
  std::vector<std::uint32_t> nodes;
  nodes.reserve(2 * edges.size());
  for (const BoundaryEdge& edge : edges) {
    nodes.push_back(edge.from);
    nodes.push_back(edge.to);
  }
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}

MeshBoundary TraceBoundary(const std::vector<BoundaryEdge>& edges,
                           const std::vector<std::uint32_t>& nodes,
                           const std::vector<PlanePoint>& points) {
  const BoundaryWalk walk(edges, nodes, points);
  std::vector<bool> used(edges.size(), false);
  std::vector<BoundaryLoop> loops;
  for (std::size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    BoundaryLoop loop;
    loop.node = edges[start].from;
    // Twice the area, from the loop's first node: the sum of the triangles
    // it makes with each edge (small numbers, whatever the mesh's position).
    const PlanePoint& origin = points[walk.from(start)];
    double twice_area = 0.0;
    for (std::size_t edge = start; edge != kNone && !used[edge]; edge = walk.Next(edge)) {
      used[edge] = true;
      ++loop.edges;
      loop.node = std::min(loop.node, edges[edge].from);
      const PlanePoint& a = points[walk.from(edge)];
      const PlanePoint& b = points[walk.to(edge)];
      twice_area += Cross(a.x - origin.x, a.y - origin.y, b.x - origin.x, b.y - origin.y);
    }
    loop.area = twice_area / 2.0;
    loops.push_back(loop);
  }

  MeshBoundary boundary;
  for (const BoundaryLoop& loop : loops) {
    (loop.area > 0.0 ? boundary.outlines : boundary.holes).push_back(loop);
  }
  const auto by_node = [](const BoundaryLoop& a, const BoundaryLoop& b) { return a.node < b.node; };
  std::stable_sort(boundary.holes.begin(), boundary.holes.end(), by_node);
  std::stable_sort(boundary.outlines.begin(), boundary.outlines.end(), by_node);
  const auto largest = std::max_element(
      boundary.outlines.begin(), boundary.outlines.end(),
      [](const BoundaryLoop& a, const BoundaryLoop& b) { return a.area < b.area; });
  if (largest != boundary.outlines.end()) {
    std::rotate(boundary.outlines.begin(), largest, largest + 1);
  }
  return boundary;
}

}  // namespace sheet
