// Which columns of a sweep's results (formats/sweep_results.h) the curves'
// plot draws. Along x: the angle where it varies over the points, else the
// first winding current that varies (a sweep of currents gives the flux
// linkage against the current), else the point's number. Along y: the
// columns named by --columns, in their order, or by default both torques
// (by the band and by virtual work), a torque without any value left out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/sweep_results.h"

namespace sheet {

struct CurveColumns {
  std::size_t x = 0;
  std::vector<std::size_t> y;
};

// `names`: the columns' names without their units, empty for the default.
// FatalExit at the table's header for a name it lacks (with the closest of
// its names), or without a torque column to draw by default.
CurveColumns ChooseCurveColumns(const SweepResults& table, const std::vector<std::string>& names);

// The y axis's heading for the columns `y`: one column's heading; for
// columns of one unit the words their names begin with and the unit
// ("torque (N m/m)", "flux linkage (Wb/m)", "(A)"); else their units
// ("N m/m, Wb/m").
std::string YHeading(const SweepResults& table, const std::vector<std::size_t>& y);

}  // namespace sheet
