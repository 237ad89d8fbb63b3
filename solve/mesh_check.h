// The checks of the nodes and elements before a solve, and what they
// measure on the way: each element's area.
//
// A node must lie at a finite position, and in an axisymmetric model not
// left of the axis (a node within a relative 1e-12 of the model's size from
// it lies on it). An element must have 3 or 4 nodes, name nodes and a region
// that exist, and pass the shape check (fem/shape_check.h). Failures name
// the node or element by its 1-based number.
#pragma once

#include <vector>

#include "fem/element_map.h"
#include "solve/solver_model.h"

namespace sheet {

struct CheckedMesh {
  double axis_tolerance = 0;  // nodes at x <= this lie on the axis
  std::vector<double> area;   // per element, m^2
};

CheckedMesh CheckMesh(const SolverModel& model);

// The element's corners, an axisymmetric model's radii taken as at least 0.
ElementCorners CornersOf(const SolverModel& model, const PlaneElement& element);

}  // namespace sheet
