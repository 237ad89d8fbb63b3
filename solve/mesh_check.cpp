/*
 * Checks a model's nodes, then each element's node count, references and shape, exiting on the
 * first fault and naming the file and a 1-based number. CheckNodes finds the nodes' bounding box
 * and derives the axis tolerance from its larger side. CheckMesh then takes the elements one at a
 * time, checking references before shape and keeping each area. The empty-model check comes after
 * the loop, so a model with no elements still has its nodes checked first.
 */
#include "solve/mesh_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/fatal_exit.h"
#include "fem/shape_check.h"
#include "solve/message_numbers.h"

namespace sheet {
namespace {

// This is relative to the model's size: a model 0.2 m across gets an axis tolerance of 2e-13 m.
constexpr double kAxisTolerance = 1e-12;

std::string ElementName(std::size_t e) { return "element " + std::to_string(e + 1); }

double CheckNodes(const SolverModel& model) {
  double least_x = 0, greatest_x = 0, least_y = 0, greatest_y = 0;
  for (std::size_t k = 0; k < model.nodes.size(); ++k) {
    const PlanePoint& node = model.nodes[k];
    if (!std::isfinite(node.x) || !std::isfinite(node.y)) {
      FatalExit({model.files.nodes, 0, 0,
                 "node " + std::to_string(k + 1) + " lies at (" + Shortest(node.x) + ", " +
                     Shortest(node.y) + "), not a finite position"});
    }
    // The first node seeds the bounds. With no nodes they stay 0, so the size and the tolerance
    // are both 0.
    if (k == 0) {
      least_x = greatest_x = node.x;
      least_y = greatest_y = node.y;
    }
    least_x = std::min(least_x, node.x);
    greatest_x = std::max(greatest_x, node.x);
    least_y = std::min(least_y, node.y);
    greatest_y = std::max(greatest_y, node.y);
  }
  // The larger side of the bounding box: nodes spanning x from 0 to 0.1 and y from -0.05 to 0.15
  // give 0.2.
  const double size = std::max(greatest_x - least_x, greatest_y - least_y);
  const double axis_tolerance = kAxisTolerance * size;
  // A planar model skips the axis test but still gets a tolerance.
  if (!model.axisymmetric) return axis_tolerance;
  for (std::size_t k = 0; k < model.nodes.size(); ++k) {
    const double x = model.nodes[k].x;
    // Nodes in (-tolerance, 0) pass this test, and CornersOf later clamps them to x = 0.
    if (x < -axis_tolerance) {
      FatalExit({model.files.nodes, 0, 0,
                 "node " + std::to_string(k + 1) + " lies at x = " + InMillimetres(x) +
                     " mm, left of the axis: an axisymmetric model lies at x >= 0"});
    }
  }
  return axis_tolerance;
}

void CheckReferences(const SolverModel& model, std::size_t e) {
  const PlaneElement& element = model.elements[e];
  // Checked first, so the reference loop and CornersOf read only 3 or 4 nodes.
  if (element.node_count != 3 && element.node_count != 4) {
    FatalExit({model.files.elements, 0, 0,
               ElementName(e) + " has " + std::to_string(element.node_count) +
                   " nodes: the solver takes triangles (3) and quadrilaterals (4)"});
  }
  for (int k = 0; k < element.node_count; ++k) {
    const std::int32_t node = element.nodes[k];
    if (node < 0 || static_cast<std::size_t>(node) >= model.nodes.size()) {
      FatalExit({model.files.elements, 0, 0,
                 ElementName(e) + " refers to node " + std::to_string(std::int64_t{node} + 1) +
                     ", beyond the " + std::to_string(model.nodes.size()) + " nodes"});
    }
  }
  if (element.region < 0 || static_cast<std::size_t>(element.region) >= model.regions.size()) {
    FatalExit({model.files.elements, 0, 0,
               ElementName(e) + " is in region " +
                   std::to_string(std::int64_t{element.region} + 1) + ", beyond the " +
                   std::to_string(model.regions.size()) + " regions"});
  }
}

}  // namespace

ElementCorners CornersOf(const SolverModel& model, const PlaneElement& element) {
  ElementCorners corners;
  corners.count = element.node_count;
  for (int k = 0; k < element.node_count; ++k) {
    const PlanePoint& node = model.nodes[element.nodes[k]];
    // Clamping makes a node just left of the axis, within tolerance, count as radius 0 for area
    // and field.
    corners.x[k] = model.axisymmetric ? std::max(node.x, 0.0) : node.x;
    corners.y[k] = node.y;
  }
  return corners;
}

CheckedMesh CheckMesh(const SolverModel& model) {
  CheckedMesh mesh;
  mesh.axis_tolerance = CheckNodes(model);
  mesh.area.resize(model.elements.size());
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    // References are checked before CornersOf, which indexes model.nodes with them.
    CheckReferences(model, e);
    const ShapeCheck check = CheckShape(CornersOf(model, model.elements[e]));
    // The faults are tested in this order, so an element reports only the first one that applies.
    if (check.fault == ShapeFault::beyond_range) {
      FatalExit({model.files.elements, 0, 0,
                 ElementName(e) + " is too large: its area is beyond the range of a double"});
    }
    if (check.fault == ShapeFault::no_area) {
      FatalExit(
          {model.files.elements, 0, 0, ElementName(e) + " has no area: its nodes lie on one line"});
    }
    if (check.fault == ShapeFault::not_convex) {
      FatalExit({model.files.elements, 0, 0,
                 ElementName(e) +
                     " is a quadrilateral that is not convex: mesh that region with triangles, "
                     "or with better quadrilaterals"});
    }
    // The area is kept per element for BuildRegionLaws, which works out the regions' current
    // densities from it.
    mesh.area[e] = check.area;
  }
  if (model.elements.empty()) {
    FatalExit({model.files.elements, 0, 0, "the model has no elements"});
  }
  return mesh;
}

}  // namespace sheet
