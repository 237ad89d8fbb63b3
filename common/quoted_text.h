// A text in double quotes, as messages show a name or a keyword the user
// wrote ("\"left\""). Appended piece by piece: GCC 12 warns of an overlap
// (-Wrestrict) that is not there in "\"" + std::string(text).
#pragma once

#include <string>
#include <string_view>

namespace sheet {

inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace sheet
