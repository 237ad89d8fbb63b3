#include "solve/linalg/nested_dissection.h"

#include <algorithm>
#include <optional>
#include <utility>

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

// The unknowns numbered afresh along a Z-order curve through their points.
// A part being cut then holds unknowns whose numbers lie close together, so
// that what is read of each neighbour (its mark, its bins, its neighbours)
// is mostly in the processor's cache where Gmsh's numbering scattered it.
// The dissection's choices read where unknowns lie, whom they touch and
// where they stand in the order, never their numbers: under any numbering
// it finds the same order.
struct Renumbering {
  std::vector<std::int32_t> fresh;     // per unknown, its fresh number
  std::vector<std::int32_t> original;  // per fresh number, the unknown
};

Renumbering AlongZOrder(std::span<const std::array<double, 2>> points) {
  double low[2] = {0, 0}, high[2] = {0, 0};
  for (int axis = 0; axis < 2 && !points.empty(); ++axis) {
    const auto [least, most] =
        std::minmax_element(points.begin(), points.end(),
                            [axis](const auto& a, const auto& b) { return a[axis] < b[axis]; });
    low[axis] = (*least)[axis];
    high[axis] = (*most)[axis];
  }
  // Each coordinate as 16 bits of the points' box; the key interleaves them.
  const auto cell = [&](double value, int axis) -> std::uint32_t {
    const double span = high[axis] - low[axis];
    const double scaled = span > 0 ? (value - low[axis]) / span * 65535.0 : 0.0;
    return scaled >= 0 && scaled <= 65535.0 ? static_cast<std::uint32_t>(scaled) : 0;
  };
  const auto spread = [](std::uint32_t bits) {
    bits = (bits | (bits << 8)) & 0x00FF00FFu;
    bits = (bits | (bits << 4)) & 0x0F0F0F0Fu;
    bits = (bits | (bits << 2)) & 0x33333333u;
    return (bits | (bits << 1)) & 0x55555555u;
  };
  std::vector<std::pair<std::uint32_t, std::int32_t>> keyed(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    keyed[k] = {spread(cell(points[k][0], 0)) | spread(cell(points[k][1], 1)) << 1,
                static_cast<std::int32_t>(k)};
  }
  std::sort(keyed.begin(), keyed.end());
  Renumbering numbers;
  numbers.fresh.resize(points.size());
  numbers.original.resize(points.size());
  for (std::size_t k = 0; k < keyed.size(); ++k) {
    numbers.original[k] = keyed[k].second;
    numbers.fresh[static_cast<std::size_t>(keyed[k].second)] = static_cast<std::int32_t>(k);
  }
  return numbers;
}

// Every unknown's neighbours, both ways, from the upper triangle; in fresh
// numbers.
struct Neighbours {
  std::vector<std::int64_t> starts;
  std::vector<std::int32_t> list;
};

Neighbours BothWays(const SymmetricPattern& pattern, const Renumbering& numbers) {
  const auto size = static_cast<std::size_t>(pattern.size);
  Neighbours neighbours;
  neighbours.starts.assign(size + 1, 0);
  for (std::size_t j = 0; j < size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const auto i = static_cast<std::size_t>(pattern.rows[k]);
      if (i == j) continue;
      ++neighbours.starts[static_cast<std::size_t>(numbers.fresh[i]) + 1];
      ++neighbours.starts[static_cast<std::size_t>(numbers.fresh[j]) + 1];
    }
  }
  for (std::size_t j = 0; j < size; ++j) neighbours.starts[j + 1] += neighbours.starts[j];
  neighbours.list.resize(static_cast<std::size_t>(neighbours.starts.back()));
  std::vector<std::int64_t> next(neighbours.starts.begin(), neighbours.starts.end() - 1);
  for (std::size_t j = 0; j < size; ++j) {
    for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
      const auto i = static_cast<std::size_t>(pattern.rows[k]);
      if (i == j) continue;
      const std::int32_t fresh_i = numbers.fresh[i], fresh_j = numbers.fresh[j];
      neighbours.list[next[static_cast<std::size_t>(fresh_i)]++] = fresh_j;
      neighbours.list[next[static_cast<std::size_t>(fresh_j)]++] = fresh_i;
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
        touches_(order.size(), 0),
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
    // side where they are fewer; moved to the end. ChooseCut left the part's
    // unknowns marked with the current stamp; the lower part's get the next.
    const std::uint32_t in_part = stamp_;
    const std::uint32_t in_lower = ++stamp_;
    for (auto it = first; it != middle; ++it) mark_[*it] = in_lower;
    std::size_t lower_touching = 0, upper_touching = 0;
    for (auto it = first; it != middle; ++it)
      lower_touching += touches_[*it] = Touches(*it, in_part);
    for (auto it = middle; it != last; ++it)
      upper_touching += touches_[*it] = Touches(*it, in_lower);
    if (lower_touching < upper_touching) {
      // The lower part's touching unknowns go last: the upper part first.
      std::rotate(first, middle, last);
      middle = first + (last - middle);
    }
    auto separator = last;
    for (auto it = middle; it != separator;) {
      if (touches_[*it]) {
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

  // Whether the unknown has a neighbour marked with `stamp`.
  bool Touches(std::int64_t unknown, std::uint32_t stamp) const {
    for (std::int64_t k = neighbours_.starts[unknown]; k < neighbours_.starts[unknown + 1]; ++k) {
      if (mark_[neighbours_.list[k]] == stamp) return true;
    }
    return false;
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
    // differences of a running sum. Each is met from both ends, which
    // doubles every count and leaves the best cut the same.
    ++stamp_;
    for (auto it = first; it != last; ++it) {
      mark_[*it] = stamp_;
      for (int axis = 0; axis < 2; ++axis) {
        // The cuts at or below it, counted without branches.
        const double value = points_[*it][axis];
        std::uint8_t below = 0;
        for (int c = 0; c < kCutCount; ++c) below += cuts[axis][c] <= value;
        bin_[*it][axis] = below;
      }
    }
    long crossings[2][kCutCount + 1] = {};
    for (auto it = first; it != last; ++it) {
      const std::int64_t u = *it;
      for (std::int64_t k = neighbours_.starts[u]; k < neighbours_.starts[u + 1]; ++k) {
        const std::int64_t v = neighbours_.list[k];
        if (mark_[v] != stamp_) continue;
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
  // Per unknown of the part being cut: whether it touches the other side.
  std::vector<std::uint8_t> touches_;
  std::vector<double> sample_;
  std::vector<std::array<std::uint8_t, 2>> bin_;  // per unknown, per axis: the cuts below it
};

}  // namespace

std::vector<std::int64_t> NestedDissection(const SymmetricPattern& pattern,
                                           std::span<const std::array<double, 2>> points) {
  const Renumbering numbers = AlongZOrder(points);
  const Neighbours neighbours = BothWays(pattern, numbers);
  std::vector<std::array<double, 2>> fresh_points(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    fresh_points[k] = points[static_cast<std::size_t>(numbers.original[k])];
  }
  // The unknowns in their own sequence, each by its fresh number.
  std::vector<std::int64_t> order(static_cast<std::size_t>(pattern.size));
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = numbers.fresh[k];
  // The first cut here, then its two parts side by side on the threads: the
  // order is the same as one dissector's.
  Dissection first(neighbours, fresh_points, order);
  if (const auto halves = first.SplitOnce(0, order.size())) {
    if (order.size() < kSideBySideFrom) {
      first.Split(0, halves->middle);
      first.Split(halves->middle, halves->separator);
    } else {
      Dissection second(neighbours, fresh_points, order);
      ForEachPart(2, [&](int part) {
        if (part == 0) {
          first.Split(0, halves->middle);
        } else {
          second.Split(halves->middle, halves->separator);
        }
      });
    }
  }
  for (std::int64_t& unknown : order) unknown = numbers.original[static_cast<std::size_t>(unknown)];
  return order;
}

}  // namespace sheet
