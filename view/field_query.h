// What --probe and --line ask of sheetview: the field at given points of the
// model, in millimetres as Model.msh, printed one line per point in the order
// given. --probe X,Y adds one point (the option may be repeated); --line
// X0,Y0,X1,Y1,N gives N points evenly spaced from (X0, Y0) to (X1, Y1), both
// ends included, and asks for a header row first. The values are read with
// std::from_chars, so they are plain decimal numbers whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/program_options.h"

namespace sheet {

struct QueryPoint {
  double x = 0.0;
  double y = 0.0;
};

struct FieldQuery {
  std::vector<QueryPoint> points;
  bool header = false;  // --line: the CSV's header row first
};

// The most points one --line may ask for: each point is held until the
// results are read (about 100 bytes each).
inline constexpr std::int32_t kMostLinePoints = 100000;

// The values of --probe and --line, added to `query`; a usage error when
// malformed.
ArgumentError AddProbePoint(const std::string& value, FieldQuery& query);
ArgumentError AddLinePoints(const std::string& value, FieldQuery& query);

}  // namespace sheet
