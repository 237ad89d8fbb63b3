// The checks of the nodes and elements before a solve, and what they
// measure on the way: each element's area and centroid.
//
// A node must lie at a finite position, and in an axisymmetric model not
// left of the axis (a node within a relative 1e-12 of the model's size from
// it lies on it). An element must have 3 or 4 nodes, name nodes and a region
// that exist, have an area, and be convex if a quadrilateral. Failures name
// the node or element by its 1-based number.
#pragma once

#include <array>
#include <vector>

#include "solve/element_geometry.h"
#include "solve/solver_model.h"

namespace sheet {

struct CheckedMesh {
  double axis_tolerance = 0;  // nodes at x <= this lie on the axis
  std::vector<double> area;   // per element, m^2
  std::vector<std::array<double, 2>> centroid;
};

CheckedMesh CheckMesh(const SolverModel& model);

// The element's corners, an axisymmetric model's radii taken as at least 0.
ElementCorners CornersOf(const SolverModel& model, const SolverElement& element);

}  // namespace sheet
