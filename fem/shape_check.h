// The one check of an element's shape that every program makes: whether it
// has an area, which way round its nodes go, and whether a quadrilateral is
// convex; and, on the way, its area and centroid.
//
// No area: the corners on one line, within a relative 1e-12 of the
// element's size. Not convex: a quadrilateral corner that turns the other
// way from the rest, or not at all. Beyond range: an area or a side too
// large for a double. An element with none of these faults is one the solver
// can use, going either way round.
#pragma once

#include "fem/element_map.h"

namespace sheet {

enum class ShapeFault { none, beyond_range, no_area, not_convex };

struct ShapeCheck {
  ShapeFault fault = ShapeFault::none;
  // When there is no fault: whether the nodes go counter-clockwise (a
  // positive signed area), the area, and the centroid of the area.
  bool counter_clockwise = false;
  double area = 0;
  double centroid_x = 0, centroid_y = 0;
};

ShapeCheck CheckShape(const ElementCorners& corners);

}  // namespace sheet
