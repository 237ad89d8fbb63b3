// The air-gap element's share of the Newton system (solve/air_gap.h): its
// dense matrix over the band's circle nodes, taken into the unknowns' places
// with their signs (a tied node adds to its root's unknown), found once for
// the layout; the matrix's values change as the moving part turns, the
// places do not.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "solve/air_gap.h"
#include "solve/system_layout.h"

namespace sheet {

class AirGapCoupling {
 public:
  // The layout is final (renumbered); both outlive this.
  AirGapCoupling(const AirGap& gap, const SystemLayout& layout);

  // Adds the element's gradient to `residual` and its matrix to `tangent`
  // (when not empty) at the unknowns `x`; returns its energy.
  double Add(std::span<const double> x, std::span<double> residual,
             std::span<double> tangent) const;

 private:
  const AirGap& gap_;
  const SystemLayout& layout_;
  // Per ordered pair (i, j) of the gap's nodes, row-major: the value's
  // place, or -1 where the pair adds nothing (a fixed node, or the pair
  // (j, i) stands for it).
  std::vector<std::int64_t> places_;
};

}  // namespace sheet
