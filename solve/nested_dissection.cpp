#include "solve/nested_dissection.h"

#include <algorithm>
#include <optional>

#include "common/parallel_parts.h"

namespace sheet {
namespace {

// Parts this small are left in the order they are in.
constexpr std::size_t kSmallestSplit = 6;
// The cuts tried, and the sample of a part's coordinates that places them.
constexpr int kCutCount = 9;
constexpr double kFirstQuantile = 0.3;
constexpr double kQuantileStep = 0.05;
constexpr std::size_t kSampleSize = 1024;
// Systems of fewer unknowns are ordered on one thread.
constexpr std::size_t kSideBySideFrom = 50000;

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

// One dissector's work on the shared order: parts of it that do not overlap
// may be dissected side by side, each by its own dissector (the marks and
// bins it keeps per unknown are its own).
class Dissection {
 public:
  Dissection(const Neighbours& neighbours, std::span<const std::array<double, 2>> points,
             std::vector<std::int64_t>& order)
      : neighbours_(neighbours),
        points_(points),
        order_(order),
        mark_(order.size(), 0),
        bin_(order.size()) {}

  // Orders order_[begin, end) in place: the part below the cut, the part
  // above it less the separator, the separator; and so each part again.
  void Split(std::size_t begin, std::size_t end) {
    const std::optional<Halves> halves = SplitOnce(begin, end);
    if (!halves) return;
    Split(begin, halves->middle);
    Split(halves->middle, halves->separator);
  }

  // Where one cut of order_[begin, end) leaves its parts: [begin, middle),
  // [middle, separator), then the separator up to end. None for a part too
  // small to cut.
  struct Halves {
    std::size_t middle = 0, separator = 0;
  };
  std::optional<Halves> SplitOnce(std::size_t begin, std::size_t end) {
    if (end - begin <= kSmallestSplit) return std::nullopt;
    const auto first = order_.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = order_.begin() + static_cast<std::ptrdiff_t>(end);
    const Cut cut = ChooseCut(first, last);
    auto middle = std::partition(first, last, [&](std::int64_t unknown) {
      return points_[unknown][cut.axis] < cut.position;
    });
    if (middle == first || middle == last) {
      // All on one line across the axis: halves by count.
      middle = first + (last - first) / 2;
      std::nth_element(first, middle, last, [&](std::int64_t a, std::int64_t b) {
        return points_[a][1 - cut.axis] < points_[b][1 - cut.axis];
      });
    }
    // The separator: the unknowns on one side that touch the other, of the
    // side where they are fewer; moved to the end.
    const std::size_t lower_touching = Touching(first, middle, middle, last);
    const std::size_t upper_touching = Touching(middle, last, first, middle);
    if (lower_touching < upper_touching) {
      // The lower part's touching unknowns go last: the upper part first.
      std::rotate(first, middle, last);
      middle = first + (last - middle);
    }
    ++stamp_;
    for (auto it = first; it != middle; ++it) mark_[*it] = stamp_;
    auto separator = last;
    for (auto it = middle; it != separator;) {
      if (TouchesMarked(*it)) {
        std::iter_swap(it, --separator);
      } else {
        ++it;
      }
    }
    return Halves{static_cast<std::size_t>(middle - order_.begin()),
                  static_cast<std::size_t>(separator - order_.begin())};
  }

 private:
  struct Cut {
    int axis = 0;
    double position = 0;
  };

  bool TouchesMarked(std::int64_t unknown) const {
    for (std::int64_t k = neighbours_.starts[unknown]; k < neighbours_.starts[unknown + 1]; ++k) {
      if (mark_[neighbours_.list[k]] == stamp_) return true;
    }
    return false;
  }

  // How many of [first, last) touch [other_first, other_last).
  std::size_t Touching(std::vector<std::int64_t>::iterator first,
                       std::vector<std::int64_t>::iterator last,
                       std::vector<std::int64_t>::iterator other_first,
                       std::vector<std::int64_t>::iterator other_last) {
    ++stamp_;
    for (auto it = other_first; it != other_last; ++it) mark_[*it] = stamp_;
    return static_cast<std::size_t>(
        std::count_if(first, last, [&](std::int64_t unknown) { return TouchesMarked(unknown); }));
  }

  // Of the cuts across either axis at the part's quantiles 0.3 to 0.7 (as a
  // sample of it has them), the one that crosses fewest couplings for the
  // balance it keeps: on a graded mesh, the median cut can run through
  // the finest region where another runs through coarse elements.
  Cut ChooseCut(std::vector<std::int64_t>::iterator first,
                std::vector<std::int64_t>::iterator last) {
    const auto count = static_cast<std::size_t>(last - first);
    const std::size_t stride = std::max<std::size_t>(1, count / kSampleSize);
    double cuts[2][kCutCount];
    for (int axis = 0; axis < 2; ++axis) {
      sample_.clear();
      for (std::size_t k = 0; k < count; k += stride) sample_.push_back(points_[first[k]][axis]);
      std::sort(sample_.begin(), sample_.end());
      for (int c = 0; c < kCutCount; ++c) {
        const double quantile = kFirstQuantile + c * kQuantileStep;
        cuts[axis][c] = sample_[static_cast<std::size_t>(quantile * (sample_.size() - 1))];
      }
    }
    // Each coupling within the part crosses the cuts in (low, high] of its
    // two ends' coordinates: those from the lower end's bin (the number of
    // cuts at or below it) up to the higher end's, counted as the
    // differences of a running sum.
    ++stamp_;
    for (auto it = first; it != last; ++it) {
      mark_[*it] = stamp_;
      for (int axis = 0; axis < 2; ++axis) {
        bin_[*it][axis] = static_cast<std::uint8_t>(
            std::upper_bound(cuts[axis], cuts[axis] + kCutCount, points_[*it][axis]) - cuts[axis]);
      }
    }
    long crossings[2][kCutCount + 1] = {};
    for (auto it = first; it != last; ++it) {
      const std::int64_t u = *it;
      for (std::int64_t k = neighbours_.starts[u]; k < neighbours_.starts[u + 1]; ++k) {
        const std::int64_t v = neighbours_.list[k];
        if (v < u || mark_[v] != stamp_) continue;
        for (int axis = 0; axis < 2; ++axis) {
          const auto [low, high] = std::minmax(bin_[u][axis], bin_[v][axis]);
          ++crossings[axis][low];
          --crossings[axis][high];
        }
      }
    }
    Cut best;
    double best_cost = -1;
    for (int axis = 0; axis < 2; ++axis) {
      long running = 0;
      for (int c = 0; c < kCutCount; ++c) {
        running += crossings[axis][c];
        const double quantile = kFirstQuantile + c * kQuantileStep;
        const double cost = static_cast<double>(running) / (4 * quantile * (1 - quantile));
        if (best_cost < 0 || cost < best_cost) {
          best_cost = cost;
          best = {axis, cuts[axis][c]};
        }
      }
    }
    return best;
  }

  const Neighbours& neighbours_;
  std::span<const std::array<double, 2>> points_;
  std::vector<std::int64_t>& order_;
  // The stamp of the last part or lower part that held each unknown.
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
  std::vector<double> sample_;
  std::vector<std::array<std::uint8_t, 2>> bin_;  // per unknown, per axis: the cuts below it
};

}  // namespace

std::vector<std::int64_t> NestedDissection(const SymmetricPattern& pattern,
                                           std::span<const std::array<double, 2>> points) {
  const Neighbours neighbours = BothWays(pattern);
  std::vector<std::int64_t> order(static_cast<std::size_t>(pattern.size));
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::int64_t>(k);
  // The first cut here, then its two parts side by side on the threads: the
  // order is the same as one dissector's.
  Dissection first(neighbours, points, order);
  const auto halves = first.SplitOnce(0, order.size());
  if (!halves) return order;
  if (order.size() < kSideBySideFrom) {
    first.Split(0, halves->middle);
    first.Split(halves->middle, halves->separator);
    return order;
  }
  Dissection second(neighbours, points, order);
  ForEachPart(2, [&](int part) {
    if (part == 0) {
      first.Split(0, halves->middle);
    } else {
      second.Split(halves->middle, halves->separator);
    }
  });
  return order;
}

}  // namespace sheet
