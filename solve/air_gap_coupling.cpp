/*
 * Adds the air-gap element's dense matrix over its circle nodes into the Newton system. The
 * constructor finds, once per layout, the triangle entry that each ordered pair of those nodes
 * adds to. Add then takes the gap's present matrix, at the current unknowns, into the energy, the
 * residual and those entries.
 */
#include "solve/air_gap_coupling.h"

#include <algorithm>

namespace sheet {
namespace {

// The place of entry (a, b) in the pattern's triangle.
std::int64_t PlaceOf(const SymmetricPattern& pattern, std::int64_t a, std::int64_t b) {
  // The pattern keeps one triangle, column by column, with each column's rows sorted: for a lower
  // pattern the column is the smaller unknown, for an upper one the larger; -1 where the pair is
  // absent.
  const std::int64_t column = pattern.lower ? std::min(a, b) : std::max(a, b);
  const std::int64_t row = pattern.lower ? std::max(a, b) : std::min(a, b);
  const auto first = pattern.rows.begin() + pattern.starts[static_cast<std::size_t>(column)];
  const auto last = pattern.rows.begin() + pattern.starts[static_cast<std::size_t>(column) + 1];
  const auto found = std::lower_bound(first, last, row);
  return found != last && *found == row ? found - pattern.rows.begin() : -1;
}

}  // namespace

AirGapCoupling::AirGapCoupling(const AirGap& gap, const SystemLayout& layout)
    : gap_(gap), layout_(layout) {
  const std::span<const std::int32_t> nodes = gap.nodes();
  const std::size_t size = nodes.size();
  places_.assign(size * size, -1);
  for (std::size_t i = 0; i < size; ++i) {
    const std::int64_t a = layout.numbering.unknown_of(nodes[i]);
    if (a < 0) continue;
    for (std::size_t j = 0; j < size; ++j) {
      const std::int64_t b = layout.numbering.unknown_of(nodes[j]);
      // Held nodes add nothing. Of a pair of distinct unknowns only the order with a < b gets a
      // place, and since K is symmetric that entry stands for both orders. Two tied nodes on one
      // unknown (a == b) keep both orders, each adding to that diagonal.
      if (b < 0 || a > b) continue;
      places_[i * size + j] = PlaceOf(layout.pattern, a, b);
    }
  }
}

double AirGapCoupling::Add(std::span<const double> x, std::span<double> residual,
                           std::span<double> tangent) const {
  const UnknownNumbering& numbering = layout_.numbering;
  const std::span<const std::int32_t> nodes = gap_.nodes();
  const std::span<const double> matrix = gap_.matrix();
  const std::size_t size = nodes.size();
  std::vector<double> potential(size), sign(size);
  for (std::size_t i = 0; i < size; ++i) {
    potential[i] = numbering.PotentialOf(nodes[i], x);
    sign[i] = numbering.sign_of(nodes[i]);
  }
  double energy = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const double* row = matrix.data() + i * size;
    double force = 0;
    for (std::size_t j = 0; j < size; ++j) force += row[j] * potential[j];
    energy += potential[i] * force;
    const std::int64_t unknown = numbering.unknown_of(nodes[i]);
    if (unknown >= 0) residual[static_cast<std::size_t>(unknown)] += sign[i] * force;
    if (tangent.empty()) continue;
    const std::int64_t* places = places_.data() + i * size;
    for (std::size_t j = 0; j < size; ++j) {
      if (places[j] >= 0)
        tangent[static_cast<std::size_t>(places[j])] += sign[i] * sign[j] * row[j];
    }
  }
  return energy / 2;
}

}  // namespace sheet
