#include "solve/mesh_boundary.h"

#include <cstdint>
#include <numeric>
#include <string>

#include "common/fatal_exit.h"
#include "solve/message_numbers.h"

namespace sheet {
namespace {

struct Side {
  std::int32_t from = 0, to = 0;
};

// Whether `element` has the side from a to b, either way round.
bool HasSide(const SolverElement& element, std::int32_t a, std::int32_t b) {
  const int count = element.node_count;
  for (int k = 0; k < count; ++k) {
    if (element.nodes[k] != a) continue;
    return element.nodes[(k + 1) % count] == b || element.nodes[(k + count - 1) % count] == b;
  }
  return false;
}

// The sides that belong to one element only.
std::vector<Side> BoundarySides(const SolverModel& model, const NodeElements& node_elements) {
  std::vector<Side> sides;
  for (std::size_t e = 0; e < model.elements.size(); ++e) {
    const SolverElement& element = model.elements[e];
    for (int k = 0; k < element.node_count; ++k) {
      const std::int32_t a = element.nodes[k];
      const std::int32_t b = element.nodes[(k + 1) % element.node_count];
      int sharing = 0;
      for (const std::int32_t other : node_elements.of(a)) {
        if (HasSide(model.elements[other], a, b)) ++sharing;
      }
      if (sharing == 1) {
        sides.push_back({a, b});
      } else if (sharing > 2) {
        FatalExit({model.files.elements, 0, 0,
                   "the side from node " + std::to_string(a + 1) + " to node " +
                       std::to_string(b + 1) + " belongs to " + std::to_string(sharing) +
                       " elements: elements overlap there"});
      }
    }
  }
  return sides;
}

class Components {
 public:
  explicit Components(std::size_t size) : parent_(size) {
    std::iota(parent_.begin(), parent_.end(), std::int32_t{0});
  }
  std::int32_t Root(std::int32_t node) {
    while (parent_[node] != node) {
      parent_[node] = parent_[parent_[node]];
      node = parent_[node];
    }
    return node;
  }
  void Join(std::int32_t a, std::int32_t b) { parent_[Root(a)] = Root(b); }

 private:
  std::vector<std::int32_t> parent_;
};

// Whether the point lies inside the loops made of `sides` (a ray towards +x
// crosses them an odd number of times).
bool Inside(const SolverModel& model, const std::vector<Side>& sides, const SolverNode& point) {
  bool inside = false;
  for (const Side& side : sides) {
    const SolverNode& a = model.nodes[side.from];
    const SolverNode& b = model.nodes[side.to];
    if ((a.y > point.y) == (b.y > point.y)) continue;
    const double crossing = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
    if (crossing > point.x) inside = !inside;
  }
  return inside;
}

[[noreturn]] void FailFurtherLoop(const SolverModel& model, const std::vector<Side>& outer,
                                  std::int32_t node) {
  const SolverNode& at = model.nodes[node];
  const std::string where =
      "node " + std::to_string(node + 1) + " at " + Millimetres(at.x, at.y) + " lies on ";
  if (Inside(model, outer, at)) {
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

std::vector<unsigned char> FindHeldNodes(const SolverModel& model,
                                         const NodeElements& node_elements, double axis_tolerance) {
  const std::size_t node_count = model.nodes.size();
  std::vector<unsigned char> held(node_count, 0);
  std::vector<unsigned char> used(node_count, 0);
  for (const SolverElement& element : model.elements) {
    for (int k = 0; k < element.node_count; ++k) used[element.nodes[k]] = 1;
  }

  const std::vector<Side> sides = BoundarySides(model, node_elements);
  Components components(node_count);
  for (const Side& side : sides) components.Join(side.from, side.to);

  // The used node furthest to the left (then down) is a corner of the
  // mesh's convex hull, and so on the outer boundary.
  std::int32_t outermost = -1;
  for (std::size_t node = 0; node < node_count; ++node) {
    if (!used[node]) continue;
    const SolverNode& candidate = model.nodes[node];
    if (outermost < 0 || candidate.x < model.nodes[outermost].x ||
        (candidate.x == model.nodes[outermost].x && candidate.y < model.nodes[outermost].y)) {
      outermost = static_cast<std::int32_t>(node);
    }
  }
  if (outermost < 0) return held;
  const std::int32_t outer_root = components.Root(outermost);

  std::vector<Side> outer;
  std::int32_t further = -1;
  for (const Side& side : sides) {
    if (components.Root(side.from) == outer_root) {
      outer.push_back(side);
      held[side.from] = held[side.to] = 1;
    } else if (further < 0 || side.from < further) {
      further = side.from;
    }
  }
  if (further >= 0) FailFurtherLoop(model, outer, further);

  for (std::size_t node = 0; node < node_count; ++node) {
    if (!used[node] || (model.axisymmetric && model.nodes[node].x <= axis_tolerance))
      held[node] = 1;
  }
  return held;
}

}  // namespace sheet
