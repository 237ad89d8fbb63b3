#include "fem/boundary_loops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sheet {
namespace {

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
