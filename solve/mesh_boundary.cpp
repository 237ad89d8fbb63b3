#include "solve/mesh_boundary.h"

#include <algorithm>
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

// The sides that belong to one element only, each the way its element goes
// round. Node by node: the sides at a node to a higher-numbered one, as the
// elements around it have them; a side that one element has is a boundary
// side, one that more than two have is where elements overlap.
std::vector<Side> BoundarySides(const SolverModel& model, const NodeElements& node_elements) {
  struct SideAt {
    std::int32_t other = 0;    // the side's other end
    std::int32_t element = 0;  // an element that has it
    bool outwards = false;     // whether that element goes from the node to the other end
  };
  std::vector<Side> sides;
  std::vector<SideAt> at;
  const auto node_count = static_cast<std::int32_t>(model.nodes.size());
  for (std::int32_t a = 0; a < node_count; ++a) {
    at.clear();
    for (const std::int32_t e : node_elements.of(a)) {
      const SolverElement& element = model.elements[e];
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
      const Side side = at[first].outwards ? Side{a, at[first].other} : Side{at[first].other, a};
      if (last - first == 1) {
        sides.push_back(side);
      } else if (last - first > 2) {
        FatalExit({model.files.elements, 0, 0,
                   "the side from node " + std::to_string(side.from + 1) + " to node " +
                       std::to_string(side.to + 1) + " belongs to " + std::to_string(last - first) +
                       " elements: elements overlap there"});
      }
      first = last;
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
