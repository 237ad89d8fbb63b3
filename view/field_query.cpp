/*
 * Parses the values of --probe and --line into the query's points. Both split on commas into an
 * exact number of fields and read finite reals. They return a usage message on any malformed value
 * and nothing on success.
 */
#include "view/field_query.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/option_values.h"

namespace sheet {
namespace {

// The comma-separated fields of `text`: exactly `count` of them, or false.
bool SplitFields(std::string_view text, std::string_view* fields, std::size_t count) {
  const std::vector<std::string_view> parts = CommaParts(text);
  // Too many fields fail as too few do, so "1,2,3" is no --probe.
  if (parts.size() != count) return false;
  // `fields` must have room for `count` views.
  std::copy(parts.begin(), parts.end(), fields);
  return true;
}

}  // namespace

ArgumentError AddProbePoint(const std::string& value, FieldQuery& query) {
  std::string_view fields[2];
  QueryPoint point;
  if (!SplitFields(value, fields, 2) || !ParseFiniteReal(fields[0], point.x) ||
      !ParseFiniteReal(fields[1], point.y)) {
    return "--probe " + value + ": expected X,Y in mm, such as 12.5,-3";
  }
  query.points.push_back(point);
  return std::nullopt;
}

ArgumentError AddLinePoints(const std::string& value, FieldQuery& query) {
  std::string_view fields[5];
  double ends[4];
  std::int32_t count = 0;
  bool read = SplitFields(value, fields, 5) && ParseWholeNumber(fields[4], count);
  for (int k = 0; read && k < 4; ++k) read = ParseFiniteReal(fields[k], ends[k]);
  if (!read) {
    return "--line " + value + ": expected X0,Y0,X1,Y1,N: two points in mm and a count, such as " +
           "0,0,100,0,51";
  }
  // The count is range-checked only after every field has parsed.
  if (count < 2 || count > kMostLinePoints) {
    return "--line " + value + ": N must be from 2 to " + std::to_string(kMostLinePoints);
  }
  // std::lerp gives both ends exactly as they were given.
  for (std::int32_t k = 0; k < count; ++k) {
    // t runs from 0 to 1 in count-1 steps; for 0,0,100,0,51 it steps by 0.02, giving x = 0, 2, …,
    // 100.
    const double t = static_cast<double>(k) / (count - 1);
    query.points.push_back({std::lerp(ends[0], ends[2], t), std::lerp(ends[1], ends[3], t)});
  }
  // Only --line sets the header; any --probe points in the same query share that output.
  query.header = true;
  return std::nullopt;
}

}  // namespace sheet
