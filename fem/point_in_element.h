// Whether an element holds a point, and the weights of its nodes there: its
// shape functions at the point's reference coordinates (fem/element_map.h),
// so that a value interpolated from node values with these weights is the
// field the solver computed. Either way round is fine; an element without
// area holds no point.
//
// A point on an edge, or within a hair of it (kEdgeTolerance of the
// element's size), counts as inside, so that a point on the edge between two
// elements is in both and a point on the outline of a mesh in one.
#pragma once

#include <array>

#include "fem/element_map.h"

namespace sheet {

inline constexpr double kEdgeTolerance = 1e-10;

struct PointWeights {
  bool holds = false;
  std::array<double, 4> weights = {0.0, 0.0, 0.0, 0.0};  // per node, summing to 1
};

PointWeights WeighPoint(const ElementCorners& corners, double x, double y);

}  // namespace sheet
