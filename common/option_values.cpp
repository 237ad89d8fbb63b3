/*
 * Splits option values at commas and parses numbers that must take up the whole text, using
 * std::from_chars.
 */
#include "common/option_values.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sheet {

std::vector<std::string_view> CommaParts(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t comma = text.find(',');
    // With no comma left, substr(0, npos) is the whole rest, so "" gives one empty part and "2,"
    // ends with an empty one.
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

bool ParseFiniteReal(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && std::isfinite(value);
}

bool ParseWholeNumber(std::string_view text, std::int32_t& value) {
  // A leading '-' is refused here, because from_chars would accept one for a signed type.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace sheet
