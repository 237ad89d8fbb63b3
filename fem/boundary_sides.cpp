#include "fem/boundary_sides.h"

#include <algorithm>

namespace sheet {
namespace {

// Whether the element goes counter-clockwise: the sign of its shoelace sum,
// as a fan from its first corner (fem/shape_check.h sums it alike).
bool CounterClockwise(std::span<const PlanePoint> points, const PlaneElement& element) {
  const PlanePoint& first = points[element.nodes[0]];
  double twice_area = 0;
  for (int k = 1; k + 1 < element.node_count; ++k) {
    const PlanePoint& a = points[element.nodes[k]];
    const PlanePoint& b = points[element.nodes[k + 1]];
    twice_area += (a.x - first.x) * (b.y - first.y) - (a.y - first.y) * (b.x - first.x);
  }
  return twice_area > 0;
}

}  // namespace

BoundarySides FindBoundarySides(std::span<const PlanePoint> points,
                                std::span<const PlaneElement> elements,
                                const NodeElements& node_elements) {
  // Node by node: the sides at a node to a higher-numbered one, as the
  // elements around it have them; a side that one element has is a boundary
  // side, one that more than two have is where elements overlap.
  struct SideAt {
    std::int32_t other = 0;    // the side's other end
    std::int32_t element = 0;  // an element that has it
    bool outwards = false;     // whether that element goes from the node to the other end
  };
  BoundarySides sides;
  std::vector<SideAt> at;
  const auto node_count = static_cast<std::int32_t>(points.size());
  for (std::int32_t a = 0; a < node_count; ++a) {
    at.clear();
    for (const std::int32_t e : node_elements.of(a)) {
      const PlaneElement& element = elements[static_cast<std::size_t>(e)];
      const int count = element.node_count;
      for (int k = 0; k < count; ++k) {
        if (element.nodes[k] != a) continue;
        const std::int32_t next = element.nodes[(k + 1) % count];
        const std::int32_t previous = element.nodes[(k + count - 1) % count];
        if (next > a) at.push_back({next, e, true});
        if (previous > a) at.push_back({previous, e, false});
        break;
      }
    }
    std::sort(at.begin(), at.end(), [](const SideAt& x, const SideAt& y) {
      return x.other != y.other ? x.other < y.other : x.element < y.element;
    });
    for (std::size_t first = 0; first < at.size();) {
      std::size_t last = first + 1;
      while (last < at.size() && at[last].other == at[first].other) ++last;
      // at[first] is the side's lowest-numbered element.
      const SideAt& side = at[first];
      if (last - first == 1) {
        // Along the way the element goes, then turned to have it on the left.
        const bool along = side.outwards == CounterClockwise(points, elements[side.element]);
        sides.edges.push_back(along ? BoundaryEdge{static_cast<std::uint32_t>(a),
                                                   static_cast<std::uint32_t>(side.other)}
                                    : BoundaryEdge{static_cast<std::uint32_t>(side.other),
                                                   static_cast<std::uint32_t>(a)});
      } else if (last - first > 2) {
        sides.edges.clear();
        sides.overlap = true;
        sides.overlapping = side.outwards ? OverlappingSide{a, side.other, last - first}
                                          : OverlappingSide{side.other, a, last - first};
        return sides;
      }
      first = last;
    }
  }
  std::sort(sides.edges.begin(), sides.edges.end(),
            [](const BoundaryEdge& x, const BoundaryEdge& y) {
              return x.from != y.from ? x.from < y.from : x.to < y.to;
            });
  return sides;
}

}  // namespace sheet
