// What both versions of Gmsh's mesh file share: the $MeshFormat section that
// opens the file and says its version and encoding, the $PhysicalNames
// section (text in both encodings), the sections that are skipped, the
// numbers of the text parts, and what an element reader hands on.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "mesh/gmsh_cursor.h"
#include "mesh/gmsh_element_types.h"

namespace sheet {

enum class GmshVersion { msh22, msh41 };

struct GmshFormat {
  GmshVersion version = GmshVersion::msh41;
  bool binary = false;
};

// "MSH 4.1 binary".
std::string DescribeGmshFormat(const GmshFormat& format);

// Reads $MeshFormat, which must open the file; only versions 4.1 and 2.2
// are read. In a binary file it checks the data size and the byte order and
// sets the cursor to binary places.
GmshFormat ReadMeshFormat(GmshCursor& cursor);

// The names of the physical groups of one dimension, by tag.
using PhysicalNames = std::map<std::int64_t, std::string>;

// "3 ("iron")", or "3" for a group without a name.
std::string DescribePhysicalGroup(std::int64_t tag, const PhysicalNames& names);

// A section that a version reads before its elements: its name, and what
// reads it from just after its name to after its end marker.
struct GmshSection {
  std::string_view name;  // "$Nodes"
  std::function<void()> read;
};

// The sections before the elements, as both versions lay them out: each of
// `sections` and $PhysicalNames (the names of the physical surface groups
// read into `names`, of the physical curves into `curve_names`) at most once, in any
// order, $Nodes among them, sections of other names skipped, then $Elements,
// whose header `read_elements_header` reads from just after its name. Ends
// the run at a second $MeshFormat, $Elements before $Nodes, or a file that
// ends first.
void ReadSectionsUpToElements(GmshCursor& cursor, PhysicalNames& names, PhysicalNames& curve_names,
                              std::initializer_list<GmshSection> sections,
                              const std::function<void()>& read_elements_header);

// The sections after $EndElements, to the end of the file: `sections` read,
// others skipped, except those whose content was needed before the elements.
void ReadSectionsAfterElements(GmshCursor& cursor, std::initializer_list<GmshSection> sections);

// The next token must be `marker` ("$EndNodes"); `after` says what came
// before it, for the failure.
void ExpectMarker(GmshCursor& cursor, std::string_view marker, std::string_view after);

// Numbers of the text parts, each one token. `what` names the value for a
// failure (DescribeWhat).

// The whole token as a number; false when it is not one (or out of range).
template <typename Number>
inline bool ParseWhole(std::string_view token, Number& value) {
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && end == token.data() + token.size() && !token.empty();
}

// Tags and counts are short runs of digits: read them directly, and leave
// the rare long or signed ones to std::from_chars. Nineteen digits never
// overflow 64 bits.
inline bool ParseWhole(std::string_view token, std::uint64_t& value) {
  if (token.empty() || token.size() > 19) [[unlikely]] {
    return ParseWhole<std::uint64_t>(token, value);
  }
  std::uint64_t number = 0;
  for (const char c : token) {
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) return false;
    number = number * 10 + digit;
  }
  value = number;
  return true;
}

template <typename What>
inline std::uint64_t ReadTextCount(GmshCursor& cursor, const What& what) {
  std::uint64_t value = 0;
  if (cursor.TryUnsigned(value)) [[likely]] {
    return value;
  }
  const std::string_view token = cursor.Token();
  if (!ParseWhole(token, value)) [[unlikely]] {
    cursor.FailExpected(DescribeWhat(what), token);
  }
  return value;
}

template <typename What>
inline std::int64_t ReadTextInteger(GmshCursor& cursor, const What& what) {
  std::uint64_t magnitude = 0;
  if (cursor.TryUnsigned(magnitude)) [[likely]] {
    if (magnitude > INT64_MAX) [[unlikely]] {
      cursor.FailExpected(DescribeWhat(what), std::to_string(magnitude));
    }
    return static_cast<std::int64_t>(magnitude);
  }
  const std::string_view token = cursor.Token();
  std::int64_t value = 0;
  if (!ParseWhole<std::int64_t>(token, value)) [[unlikely]] {
    cursor.FailExpected(DescribeWhat(what), token);
  }
  return value;
}

template <typename What>
inline double ReadTextReal(GmshCursor& cursor, const What& what) {
  double value = 0.0;
  if (cursor.TryReal(value)) [[likely]] {
    return value;
  }
  const std::string_view token = cursor.Token();
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size() || token.empty() ||
      !std::isfinite(value)) [[unlikely]] {
    cursor.FailExpected(DescribeWhat(what), token);
  }
  return value;
}

// Whether elements of `type` (the number `number`, nullptr when Gmsh does not
// define it) are kept: true for 3-node triangles and 4-node quadrilaterals,
// false for points and lines, which are dropped; any other type ends the run
// at `place` with the reason. `subject` says which elements ("element 57
// is", "element block 3 holds elements"), as DescribeWhat takes it.
[[noreturn]] void FailElementType(const GmshCursor& cursor, const GmshPlace& place,
                                  const GmshElementType* type, std::int64_t number,
                                  const std::string& subject);

template <typename Subject>
inline bool KeepsElementType(const GmshCursor& cursor, const GmshPlace& place,
                             const GmshElementType* type, std::int64_t number,
                             const Subject& subject) {
  if (type != nullptr) [[likely]] {
    if (type->number == kGmshTriangle || type->number == kGmshQuadrilateral) return true;
    if (type->dimension <= 1) return false;
  }
  FailElementType(cursor, place, type, number, DescribeWhat(subject));
}

// A count declared in a header, checked against the bytes left in the file
// when its size is known: each item takes at least `least_bytes`. Keeps a
// count from reserving memory for items that are not there.
void CheckDeclaredCount(GmshCursor& cursor, const GmshPlace& place, std::uint64_t count,
                        std::uint64_t least_bytes, std::string_view what);

}  // namespace sheet
