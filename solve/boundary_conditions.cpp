#include "solve/boundary_conditions.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "fem/boundary_loops.h"
#include "fem/boundary_sides.h"
#include "solve/message_numbers.h"

namespace sheet {
namespace {

[[noreturn]] void FailOverlap(const SolverModel& model, const OverlappingSide& side) {
  FatalExit({model.files.elements, 0, 0,
             "the side from node " + std::to_string(std::int64_t{side.from} + 1) + " to node " +
                 std::to_string(std::int64_t{side.to} + 1) + " belongs to " +
                 std::to_string(side.elements) + " elements: elements overlap there"});
}

// A loop besides the outline: the edge of a hole (it goes clockwise) or the
// outline of a separate part.
[[noreturn]] void FailFurtherLoop(const SolverModel& model, const BoundaryLoop& loop) {
  const PlanePoint& at = model.nodes[loop.node];
  const std::string where = "node " + std::to_string(std::int64_t{loop.node} + 1) + " at " +
                            Millimetres(at.x, at.y) + " lies on ";
  if (loop.area < 0) {
    FatalExit({model.files.elements, 0, 0,
               "the mesh has a hole: " + where +
                   "its edge; the potential is held at zero on the outer boundary only, so fill "
                   "the hole with elements (of air, if nothing else is there)"});
  }
  FatalExit({model.files.elements, 0, 0,
             "the mesh is in separate parts: " + where +
                 "the edge of a part outside the one around the rest; join the parts with "
                 "elements (of air, if nothing else is there)"});
}

}  // namespace

NodeConstraints HoldBoundary(const SolverModel& model, const NodeElements& node_elements,
                             double axis_tolerance) {
  const std::size_t node_count = model.nodes.size();
  NodeConstraints constraints(node_count);
  const BoundarySides sides = FindBoundarySides(model.nodes, model.elements, node_elements);
  if (sides.overlap) FailOverlap(model, sides.overlapping);

  const std::vector<std::uint32_t> nodes = BoundaryNodes(sides.edges);
  std::vector<PlanePoint> points(nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) points[k] = model.nodes[nodes[k]];
  const MeshBoundary boundary = TraceBoundary(sides.edges, nodes, points);
  // The further loop to name is the one through the lowest-numbered node.
  const BoundaryLoop* further = nullptr;
  for (const BoundaryLoop& hole : boundary.holes) {
    if (further == nullptr || hole.node < further->node) further = &hole;
  }
  for (std::size_t k = 1; k < boundary.outlines.size(); ++k) {
    if (further == nullptr || boundary.outlines[k].node < further->node) {
      further = &boundary.outlines[k];
    }
  }
  if (further != nullptr) FailFurtherLoop(model, *further);
  // Every boundary edge is on the outline.
  for (const std::uint32_t node : nodes) constraints.Hold(static_cast<std::int32_t>(node));

  for (std::size_t node = 0; node < node_count; ++node) {
    const auto n = static_cast<std::int32_t>(node);
    if (node_elements.of(n).empty() ||
        (model.axisymmetric && model.nodes[node].x <= axis_tolerance))
      constraints.Hold(n);
  }
  return constraints;
}

}  // namespace sheet
