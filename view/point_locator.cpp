/*
 * Sorts the query points once, in the constructor, by one coordinate. Take is then called per
 * element and tests only the points whose key falls within the element's widened box. Each point
 * keeps the first element whose WeighPoint holds it, and unlocated_ counts down, so that Take
 * returns at once when every point is found. points_ refers to the caller's vector, which must
 * outlive the locator.
 */
#include "view/point_locator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "fem/element_map.h"
#include "fem/point_in_element.h"

namespace sheet {

PointLocator::PointLocator(const std::vector<QueryPoint>& points)
    : points_(points),
      located_(points.size()),
      unlocated_(static_cast<std::int64_t>(points.size())) {
  if (!points.empty()) {
    const auto [x_low, x_high] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [y_low, y_high] = std::minmax_element(
        points.begin(), points.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    // Picks the axis of the wider spread, x on a tie: points spanning 10 in x and 2 in y sort by
    // x.
    by_x_ = x_high->x - x_low->x >= y_high->y - y_low->y;
  }
  order_.resize(points.size());
  std::iota(order_.begin(), order_.end(), 0u);
  const auto key = [this](std::uint32_t k) { return by_x_ ? points_[k].x : points_[k].y; };
  // The stable sort keeps points with equal keys in their given order; keys_ then runs parallel to
  // order_ for the binary searches in Take.
  std::stable_sort(order_.begin(), order_.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  keys_.reserve(order_.size());
  for (const std::uint32_t k : order_) keys_.push_back(key(k));
}

void PointLocator::Take(std::int64_t index, const MeshElement& element,
                        const std::vector<MeshNode>& nodes) {
  if (unlocated_ == 0) return;
  ElementCorners corners;
  corners.count = element.node_count;
  double x_low = INFINITY, x_high = -INFINITY, y_low = INFINITY, y_high = -INFINITY;
  for (int k = 0; k < element.node_count; ++k) {
    // Node numbers start at 1, hence the - 1.
    const MeshNode& node = nodes[static_cast<std::size_t>(element.nodes[k] - 1)];
    corners.x[k] = node.x;
    corners.y[k] = node.y;
    x_low = std::min(x_low, node.x);
    x_high = std::max(x_high, node.x);
    y_low = std::min(y_low, node.y);
    y_high = std::max(y_high, node.y);
  }
  // The box widened by the edge tolerance, so that it keeps every point that
  // the element may count as inside.
  const double margin = 2 * kEdgeTolerance * ((x_high - x_low) + (y_high - y_low));
  x_low -= margin;
  x_high += margin;
  y_low -= margin;
  y_high += margin;
  const double low = by_x_ ? x_low : y_low;
  const double high = by_x_ ? x_high : y_high;
  // These bounds hold the points whose key lies within [low, high]; the other coordinate is
  // checked for each point below.
  const auto first = std::lower_bound(keys_.begin(), keys_.end(), low);
  const auto last = std::upper_bound(first, keys_.end(), high);
  for (auto key = first; key != last; ++key) {
    const std::uint32_t k = order_[static_cast<std::size_t>(key - keys_.begin())];
    LocatedPoint& point = located_[k];
    const QueryPoint& at = points_[k];
    // An already located point is skipped, so that it keeps the first element that held it.
    if (point.element >= 0 || at.x < x_low || at.x > x_high || at.y < y_low || at.y > y_high) {
      continue;
    }
    const PointWeights shape = WeighPoint(corners, at.x, at.y);
    // A point that the element's weights do not hold stays unlocated for later elements.
    if (!shape.holds) continue;
    point.element = index;
    point.node_count = element.node_count;
    std::copy(element.nodes, element.nodes + element.node_count, point.nodes.begin());
    point.weights = shape.weights;
    --unlocated_;
  }
}

}  // namespace sheet
