#include "view/field_query.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace sheet {
namespace {

// The comma-separated fields of `text`: exactly `count` of them, or false.
bool SplitFields(std::string_view text, std::string_view* fields, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t comma = text.find(',');
    const bool last = k + 1 == count;
    if (last != (comma == std::string_view::npos)) return false;
    fields[k] = text.substr(0, comma);
    if (!last) text.remove_prefix(comma + 1);
  }
  return true;
}

// A finite decimal number and nothing else ("inf" and "nan" are refused).
bool ParseCoordinate(std::string_view text, double& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseCount(std::string_view text, std::int32_t& count) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

ArgumentError AddProbePoint(const std::string& value, FieldQuery& query) {
  std::string_view fields[2];
  QueryPoint point;
  if (!SplitFields(value, fields, 2) || !ParseCoordinate(fields[0], point.x) ||
      !ParseCoordinate(fields[1], point.y)) {
    return "--probe " + value + ": expected X,Y in mm, such as 12.5,-3";
  }
  query.points.push_back(point);
  return std::nullopt;
}

ArgumentError AddLinePoints(const std::string& value, FieldQuery& query) {
  std::string_view fields[5];
  double ends[4];
  std::int32_t count = 0;
  bool read = SplitFields(value, fields, 5) && ParseCount(fields[4], count);
  for (int k = 0; read && k < 4; ++k) read = ParseCoordinate(fields[k], ends[k]);
  if (!read) {
    return "--line " + value + ": expected X0,Y0,X1,Y1,N: two points in mm and a count, such as " +
           "0,0,100,0,51";
  }
  if (count < 2 || count > kMostLinePoints) {
    return "--line " + value + ": N must be from 2 to " + std::to_string(kMostLinePoints);
  }
  // std::lerp gives both ends exactly as they were given.
  for (std::int32_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / (count - 1);
    query.points.push_back({std::lerp(ends[0], ends[2], t), std::lerp(ends[1], ends[3], t)});
  }
  query.header = true;
  return std::nullopt;
}

}  // namespace sheet
