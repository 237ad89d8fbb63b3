// Whether one element of Model.msh holds a point, and the weights of its
// nodes there: the shape functions of the first-order elements the solver
// uses, a 3-node triangle (linear) and a 4-node quadrilateral (bilinear), so
// that a value interpolated from the node values with these weights is the
// field the solver computed. Either way round is fine; an element without
// area holds no point.
//
// A point on an edge, or within a hair of it (kEdgeTolerance of the element's
// size), counts as inside, so that a point on the edge between two elements
// is in both and a point on the outline of the model in one.
#pragma once

#include <array>

namespace sheet {

struct ElementCorner {
  double x = 0.0;
  double y = 0.0;
};

inline constexpr double kEdgeTolerance = 1e-10;

struct ShapeWeights {
  bool holds = false;
  std::array<double, 4> weights = {0.0, 0.0, 0.0, 0.0};  // per node, summing to 1
};

// `corners` holds `corner_count` (3 or 4) nodes in the element's order.
ShapeWeights WeighPoint(const ElementCorner* corners, int corner_count, double x, double y);

}  // namespace sheet
