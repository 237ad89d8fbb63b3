// GmshValues: the numbers of a Gmsh section read the same way whether the
// file is ASCII (tokens, one record a line) or binary (little-endian items of
// fixed size: sizes and tags of MSH 4.1 in 8 bytes, other integers in 4,
// reals in 8). `what` names the value for a failure: a text, or a callable
// that returns one and is called only on failure.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/little_endian.h"
#include "mesh/gmsh_cursor.h"
#include "mesh/gmsh_sections.h"

namespace sheet {

class GmshValues {
 public:
  GmshValues(GmshCursor& cursor, bool binary) : cursor_(cursor), binary_(binary) {}

  // A size or tag of MSH 4.1 (size_t): 8 bytes in a binary file.
  template <typename What>
  std::uint64_t Size(const What& what) {
    if (binary_) return DecodeUint64(cursor_.Take(8, what));
    return ReadTextCount(cursor_, what);
  }

  // An integer of 32 bits (int): 4 bytes in a binary file.
  template <typename What>
  std::int64_t Int(const What& what) {
    if (binary_) return DecodeInt32(cursor_.Take(4, what));
    const std::int64_t value = ReadTextInteger(cursor_, what);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) [[unlikely]] {
      cursor_.FailAtItem("expected " + DescribeWhat(what) + " within 32 bits, found " +
                         std::to_string(value));
    }
    return value;
  }

  // A finite real: 8 bytes in a binary file.
  template <typename What>
  double Real(const What& what) {
    if (!binary_) return ReadTextReal(cursor_, what);
    const double value = DecodeDouble(cursor_.Take(8, what));
    if (!std::isfinite(value)) [[unlikely]] {
      cursor_.FailAtItem("expected " + DescribeWhat(what) + ", found a real that is not finite");
    }
    return value;
  }

  // The end of a record's line; nothing in a binary file.
  void LineEnd(std::string_view after_what) {
    if (!binary_) cursor_.ExpectLineEnd(after_what);
  }

 private:
  GmshCursor& cursor_;
  bool binary_;
};

}  // namespace sheet
