#include "solve/nested_dissection.h"

#include <algorithm>

namespace sheet {
namespace {

// Parts this small are left in the order they are in.
constexpr std::size_t kSmallestSplit = 64;

// Every unknown's neighbours, both ways, from the upper triangle.
struct Neighbours {
  std::vector<std::int64_t> starts;
  std::vector<std::int64_t> list;
};

Neighbours BothWays(const SymmetricPattern& pattern) {
  const auto size = static_cast<std::size_t>(pattern.size);
  Neighbours neighbours;
  neighbours.starts.assign(size + 1, 0);
  for (std::size_t j = 0; j < size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const auto i = static_cast<std::size_t>(pattern.rows[k]);
      if (i == j) continue;
      ++neighbours.starts[i + 1];
      ++neighbours.starts[j + 1];
    }
  }
  for (std::size_t j = 0; j < size; ++j) neighbours.starts[j + 1] += neighbours.starts[j];
  neighbours.list.resize(static_cast<std::size_t>(neighbours.starts.back()));
  std::vector<std::int64_t> next(neighbours.starts.begin(), neighbours.starts.end() - 1);
  for (std::size_t j = 0; j < size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const auto i = static_cast<std::size_t>(pattern.rows[k]);
      if (i == j) continue;
      neighbours.list[next[i]++] = static_cast<std::int64_t>(j);
      neighbours.list[next[j]++] = static_cast<std::int64_t>(i);
    }
  }
  return neighbours;
}

class Dissection {
 public:
  Dissection(const SymmetricPattern& pattern, std::span<const std::array<double, 2>> points)
      : neighbours_(BothWays(pattern)),
        points_(points),
        order_(static_cast<std::size_t>(pattern.size)),
        lower_(static_cast<std::size_t>(pattern.size), 0) {
    for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = static_cast<std::int64_t>(k);
  }

  // Orders order_[begin, end) in place: lower half, upper half less the
  // separator, separator.
  void Split(std::size_t begin, std::size_t end) {
    if (end - begin <= kSmallestSplit) return;
    const auto first = order_.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = order_.begin() + static_cast<std::ptrdiff_t>(end);
    double least[2] = {points_[*first][0], points_[*first][1]};
    double most[2] = {least[0], least[1]};
    for (auto it = first; it != last; ++it) {
      for (int axis = 0; axis < 2; ++axis) {
        least[axis] = std::min(least[axis], points_[*it][axis]);
        most[axis] = std::max(most[axis], points_[*it][axis]);
      }
    }
    const int axis = most[0] - least[0] >= most[1] - least[1] ? 0 : 1;
    const auto middle = first + static_cast<std::ptrdiff_t>((end - begin) / 2);
    std::nth_element(first, middle, last, [&](std::int64_t a, std::int64_t b) {
      return points_[a][axis] < points_[b][axis];
    });
    // Mark the lower half with a stamp of this split, then move the upper
    // half's unknowns that touch it to the end.
    ++stamp_;
    for (auto it = first; it != middle; ++it) lower_[*it] = stamp_;
    auto separator = last;
    for (auto it = middle; it != separator;) {
      bool touches = false;
      for (std::int64_t k = neighbours_.starts[*it]; k < neighbours_.starts[*it + 1]; ++k) {
        if (lower_[neighbours_.list[k]] == stamp_) {
          touches = true;
          break;
        }
      }
      if (touches) {
        std::iter_swap(it, --separator);
      } else {
        ++it;
      }
    }
    const std::size_t middle_index = begin + (end - begin) / 2;
    const auto separator_index = static_cast<std::size_t>(separator - order_.begin());
    Split(begin, middle_index);
    Split(middle_index, separator_index);
  }

  std::vector<std::int64_t> Take() { return std::move(order_); }

 private:
  Neighbours neighbours_;
  std::span<const std::array<double, 2>> points_;
  std::vector<std::int64_t> order_;
  std::vector<std::uint32_t> lower_;  // the stamp of the split whose lower half holds it
  std::uint32_t stamp_ = 0;
};

}  // namespace

std::vector<std::int64_t> NestedDissection(const SymmetricPattern& pattern,
                                           std::span<const std::array<double, 2>> points) {
  Dissection dissection(pattern, points);
  dissection.Split(0, static_cast<std::size_t>(pattern.size));
  return dissection.Take();
}

}  // namespace sheet
