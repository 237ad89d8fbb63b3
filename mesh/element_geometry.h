// The shape checks of a triangle or quadrilateral in the x-y plane: its area,
// which way round its nodes go, and whether a quadrilateral is convex.
//
// The solver takes elements whose nodes go counter-clockwise. A clockwise
// element is turned round keeping its first node: (a, b, c) becomes
// (a, c, b), and (a, b, c, d) becomes (a, d, c, b). An element without area
// (its nodes on one line, within a relative 1e-12 of its size) and a
// quadrilateral that is not strictly convex (a corner that turns the other
// way, or not at all) cannot be turned into a good one and are refused.
#pragma once

#include <utility>

namespace sheet {

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

enum class ElementShape {
  counter_clockwise,
  clockwise,     // good once turned round
  degenerate,    // no area
  not_convex,    // a quadrilateral only
  beyond_range,  // its area is beyond the range of a double
};

struct ElementCheck {
  ElementShape shape = ElementShape::degenerate;
  double area = 0.0;  // positive when the shape is good
};

// `points` holds `count` (3 or 4) points in the element's node order.
ElementCheck CheckElementShape(const PlanePoint* points, int count);

// (a, b, c) -> (a, c, b); (a, b, c, d) -> (a, d, c, b).
template <typename Node>
void TurnRoundKeepingFirst(Node* nodes, int count) {
  std::swap(nodes[1], nodes[count - 1]);
}

}  // namespace sheet
