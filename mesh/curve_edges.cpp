/*
 * Implements CurveEdges. Add groups line elements by physical curve tag. Prepare maps each line to
 * a shared side record keyed by its unordered node-number pair and marks those nodes in on_curve_.
 * CountSide then tallies each element side that matches and records its direction, and FirstFault
 * and Curves read the tallies back curve by curve in tag order. Prepare must run after every Add
 * and before any element is counted.
 */
#include "mesh/curve_edges.h"

namespace sheet {

void CurveEdges::Add(const GmshLine& line, std::int64_t curve) { curves_[curve].push_back(&line); }

std::vector<std::int64_t> CurveEdges::Tags() const {
  std::vector<std::int64_t> tags;
  for (const auto& [tag, lines] : curves_) tags.push_back(tag);
  return tags;
}

void CurveEdges::Prepare(const GmshNodeTable& nodes, std::uint32_t node_count) {
  on_curve_.assign(std::size_t{node_count} + 1, false);
  for (const auto& [tag, lines] : curves_) {
    for (const GmshLine* line : lines) {
      // A line filed under two curves gets its side record only once.
      if (line_side_.contains(line)) continue;
      std::uint32_t numbers[2];
      for (int k = 0; k < 2; ++k) numbers[k] = nodes.number(nodes.Find(line->nodes[k]));
      // A node of no element, or a line from a node to itself, is a side of
      // no element: it stays uncounted.
      std::uint32_t index = static_cast<std::uint32_t>(sides_.size());
      if (numbers[0] == 0 || numbers[1] == 0 || numbers[0] == numbers[1]) {
        sides_.push_back({});
      } else {
        // Lines joining the same two nodes share one side record, so each of them sees the same
        // count.
        const auto [found, added] =
            side_index_.try_emplace(UndirectedEdgeKey(numbers[0], numbers[1]), index);
        if (added) {
          sides_.push_back({});
          on_curve_[numbers[0]] = true;
          on_curve_[numbers[1]] = true;
        }
        index = found->second;
      }
      line_side_.emplace(line, index);
    }
  }
}

void CurveEdges::CountSide(std::uint32_t a, std::uint32_t b) {
  const auto found = side_index_.find(UndirectedEdgeKey(a, b));
  if (found == side_index_.end()) return;
  Side& side = sides_[found->second];
  // The last element to count the side sets its direction; when the count is 1, that is the single
  // element's own direction.
  side.from = a;
  side.to = b;
  ++side.count;
}

std::optional<CurveEdgeFault> CurveEdges::FirstFault() const {
  for (const auto& [tag, lines] : curves_) {
    for (const GmshLine* line : lines) {
      const Side& side = sides_[line_side_.at(line)];
      // A count of 0 means no element had this edge; 2 or more means it lies inside the mesh.
      if (side.count != 1) return CurveEdgeFault{tag, line, side.count};
    }
  }
  return std::nullopt;
}

std::vector<BoundaryCurve> CurveEdges::Curves(
    const std::map<std::int64_t, std::string>& names) const {
  std::vector<BoundaryCurve> curves;
  for (const auto& [tag, lines] : curves_) {
    BoundaryCurve& curve = curves.emplace_back();
    curve.tag = tag;
    // at() throws std::out_of_range for a tag with no name, so `names` must cover every curve.
    curve.name = names.at(tag);
    for (const GmshLine* line : lines) {
      const Side& side = sides_[line_side_.at(line)];
      curve.edges.push_back({side.from, side.to});
    }
  }
  return curves;
}

}  // namespace sheet
