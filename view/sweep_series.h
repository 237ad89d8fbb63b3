// sheetview --series: a sweep's points as one ParaView series. For each
// point of Model_sweep.csv its Model_sweep/NNNN/Model.vtu (view/model_vtu.h:
// the turned mesh, its results), then Model_sweep.pvd, a VTK collection that
// lists them with the rotor's angle in degrees as each one's time, or the
// point's number where the angle does not vary (a sweep of currents).
// Each point's file takes the place of an earlier one as it is complete, the
// collection only once every point's is: a failure at a point leaves the
// earlier points' files written and Model_sweep.pvd as it was.
#pragma once

#include <string>

namespace sheet {

inline constexpr const char* kSweepSeriesName = "Model_sweep.pvd";

// Returns the one-line summary that -v prints.
std::string RunSweepSeries();

}  // namespace sheet
