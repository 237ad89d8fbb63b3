/*
 * Reads what both MSH versions share. That is $MeshFormat, which must come first and switches the
 * cursor to binary when needed, and $PhysicalNames. Two loops drive the remaining sections: one up
 * to $Elements and one from after the elements to the end of the file. Each loop gives a section's
 * name to the GmshSection reader that matches it, or skips the section to its "$End..." marker. A
 * version's reader calls ReadMeshFormat, then ReadSectionsUpToElements, reads the elements itself,
 * and ends with ReadSectionsAfterElements.
 */
#include "mesh/gmsh_sections.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/little_endian.h"

namespace sheet {
namespace {

constexpr const char* kSaveAs =
    "save the mesh as MSH 4.1 or 2.2 (gmsh -format msh41 or -format msh22, or "
    "Mesh.MshFileVersion)";

// Reverses the four bytes: a word written as 1 by a big-endian machine decodes here as 0x01000000,
// and swapping that gives 1 again.
std::uint32_t ByteSwapped(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// The word 1 that follows the format line of a binary file; decoding it little-endian tells a file
// in this byte order from one in the other byte order.
void ReadByteOrderWord(GmshCursor& cursor) {
  const std::uint32_t word = DecodeUint32(cursor.Take(4, "the byte-order word"));
  if (word == 1) return;
  if (ByteSwapped(word) == 1) {
    cursor.FailAtItem(
        "the binary mesh was written with the other byte order (big-endian): sheetmesh reads "
        "little-endian binary meshes; save the mesh as ASCII on that machine");
  }
  cursor.FailAtItem("expected the byte-order word 1 of a binary mesh, found " +
                    std::to_string(word));
}

// The body of $PhysicalNames, after its name: lines "dimension tag "name"".
void ReadPhysicalNames(GmshCursor& cursor, PhysicalNames& names, PhysicalNames& curve_names) {
  // Names of dimension 2 go into `names` and those of dimension 1 into `curve_names`; other
  // dimensions are read and dropped. Through map assignment, a later line with the same tag
  // replaces the earlier name.
  const std::uint64_t count = ReadTextCount(cursor, "the number of physical names");
  cursor.ExpectLineEnd("the number of physical names");
  for (std::uint64_t i = 1; i <= count; ++i) {
    const auto which = [&] { return " of physical name " + std::to_string(i); };
    const std::int64_t dimension =
        ReadTextInteger(cursor, [&] { return "the dimension" + which(); });
    const std::int64_t tag = ReadTextInteger(cursor, [&] { return "the tag" + which(); });
    std::string_view text = cursor.RestOfLine();
    const GmshPlace place = cursor.ItemPlace();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // After trimming blanks the rest of the line must start and end with a double quote; the name
    // is what lies between, with any inner quotes kept as they are.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
      cursor.FailAt(place, "expected the name" + which() + " in double quotes, found " +
                               (text.empty() ? std::string("nothing") : DescribeFound(text)));
    }
    if (dimension == 2) names[tag] = std::string(text.substr(1, text.size() - 2));
    if (dimension == 1) curve_names[tag] = std::string(text.substr(1, text.size() - 2));
  }
  ExpectMarker(cursor, "$EndPhysicalNames",
               "the " + std::to_string(count) + " names that $PhysicalNames declares");
}

// A section that is not read, from its name (the last token read, `token`)
// up to and including its end marker.
void SkipSection(GmshCursor& cursor, std::string_view token) {
  // A copy: the token lies in the cursor's buffer, which the next read may
  // refill.
  const std::string name(token);
  cursor.ExpectLineEnd(name);
  // The marker is built from the name without its '$': "$Foo" gives "$EndFoo".
  const std::string marker = "$End" + name.substr(1);
  cursor.SkipToMarkerLine(marker, name);
}

// The failure for a section name where sections are read.
[[noreturn]] void FailSectionName(GmshCursor& cursor, std::string_view token,
                                  std::string_view where) {
  cursor.FailExpected("a section name such as $Nodes " + std::string(where), token);
}

}  // namespace

std::string DescribeGmshFormat(const GmshFormat& format) {
  return std::string(format.version == GmshVersion::msh41 ? "MSH 4.1" : "MSH 2.2") +
         (format.binary ? " binary" : " ASCII");
}

GmshFormat ReadMeshFormat(GmshCursor& cursor) {
  const std::string_view first = cursor.Token();
  if (first != "$MeshFormat") {
    // $NOD and $NOE open MSH 1 files, which have no $MeshFormat, so these get their own message.
    if (first == "$NOD" || first == "$NOE") {
      cursor.FailAtItem("a mesh in the MSH 1 format: " + std::string(kSaveAs));
    }
    cursor.FailExpected("$MeshFormat, the first line of a Gmsh mesh file", first);
  }
  cursor.ExpectLineEnd("$MeshFormat");

  GmshFormat format;
  const std::string_view version = cursor.Token();
  if (version == "4.1") {
    format.version = GmshVersion::msh41;
  } else if (version == "2.2") {
    format.version = GmshVersion::msh22;
  } else {
    // A version that parses as a number, such as "4.0", is reported as a version this reader does
    // not take; anything else is reported as not being a version at all.
    double number = 0.0;
    const auto [end, error] =
        std::from_chars(version.data(), version.data() + version.size(), number);
    if (version.empty() || error != std::errc() || end != version.data() + version.size()) {
      cursor.FailExpected("the version of the mesh format", version);
    }
    cursor.FailAtItem("MSH version " + std::string(version) + " is not read: " + kSaveAs);
  }

  const std::string_view file_type = cursor.Token();
  if (file_type != "0" && file_type != "1") {
    cursor.FailExpected("the file type 0 (ASCII) or 1 (binary)", file_type);
  }
  format.binary = file_type == "1";
  const std::string_view data_size = cursor.Token();
  // Binary files must use 8-byte sizes. Another number gets its own message, and a token that is
  // not a number gets the generic one.
  if (format.binary && data_size != "8") {
    const std::string size(data_size);
    if (!data_size.empty() && data_size.find_first_not_of("0123456789") == std::string::npos) {
      cursor.FailAtItem("data size " + size +
                        ": sheetmesh reads binary meshes with 8-byte sizes and reals; save the "
                        "mesh as ASCII");
    }
    cursor.FailExpected("the data size 8", data_size);
  }
  // In ASCII any run of digits is accepted as the data size, since text numbers do not depend on
  // it.
  if (!format.binary &&
      (data_size.empty() || data_size.find_first_not_of("0123456789") != std::string::npos)) {
    cursor.FailExpected("the data size", data_size);
  }
  cursor.ExpectLineEnd("the data size");
  // The byte-order word is binary, so the cursor switches before reading it; the line end after it
  // is still checked.
  if (format.binary) {
    cursor.SetBinary();
    ReadByteOrderWord(cursor);
    cursor.ExpectLineEnd("the byte-order word");
  }
  ExpectMarker(cursor, "$EndMeshFormat", "the version line");
  return format;
}

std::string DescribePhysicalGroup(std::int64_t tag, const PhysicalNames& names) {
  const auto found = names.find(tag);
  if (found == names.end()) return std::to_string(tag);
  return std::to_string(tag) + " (\"" + found->second + "\")";
}

void ReadSectionsUpToElements(GmshCursor& cursor, PhysicalNames& names, PhysicalNames& curve_names,
                              std::initializer_list<GmshSection> sections,
                              const std::function<void()>& read_elements_header) {
  // $PhysicalNames is always known here, whatever the version passes in `sections`.
  std::vector<GmshSection> known = {{"$PhysicalNames", [&] {
                                       cursor.ExpectLineEnd("$PhysicalNames");
                                       ReadPhysicalNames(cursor, names, curve_names);
                                     }}};
  known.insert(known.end(), sections.begin(), sections.end());
  // Holds the names of the sections already read, so a repeat can be caught and "$Nodes" can be
  // checked before $Elements.
  std::vector<std::string_view> read;  // names from `known`: a token's bytes do not last
  const auto have = [&read](std::string_view name) {
    return std::find(read.begin(), read.end(), name) != read.end();
  };
  for (;;) {
    const std::string_view name = cursor.Token();
    if (name == "$Elements") {
      // A version's section list must include "$Nodes", or $Elements can never be accepted.
      if (!have("$Nodes")) cursor.FailAtItem("$Elements before $Nodes: the nodes must come first");
      read_elements_header();
      return;
    }
    if (name == "$MeshFormat") cursor.FailAtItem("a second $MeshFormat section");
    // An empty token means the file has ended; the message names the first of $Nodes and $Elements
    // still missing.
    if (name.empty()) {
      cursor.FailAtItem(have("$Nodes") ? "the file ends before its $Elements section"
                                       : "the file ends before its $Nodes section");
    }
    const auto section = std::find_if(
        known.begin(), known.end(),
        [name](const GmshSection& known_section) { return known_section.name == name; });
    if (section != known.end()) {
      if (have(section->name)) cursor.FailAtItem("a second " + std::string(name) + " section");
      read.push_back(section->name);
      section->read();
    } else if (name.size() >= 2 && name.front() == '$') {
      SkipSection(cursor, name);
    } else {
      FailSectionName(cursor, name, "");
    }
  }
}

void ReadSectionsAfterElements(GmshCursor& cursor, std::initializer_list<GmshSection> sections) {
  for (;;) {
    const std::string_view name = cursor.Token();
    // The end of the file is where this loop normally stops.
    if (name.empty()) return;
    // These sections feed the reading of the elements, so they cannot come after them.
    if (name == "$Nodes" || name == "$Elements" || name == "$Entities" ||
        name == "$PhysicalNames" || name == "$MeshFormat" || name == "$PartitionedEntities") {
      cursor.FailAtItem(std::string(name) +
                        " after $Elements: the nodes, entities and physical names must come "
                        "before the elements, as Gmsh writes them");
    }
    if (name.size() < 2 || name.front() != '$') {
      FailSectionName(cursor, name, "after $EndElements");
    }
    const auto section = std::find_if(
        sections.begin(), sections.end(),
        [name](const GmshSection& known_section) { return known_section.name == name; });
    // Repeats are not counted here; a section's own reader must reject them, as
    // ReadPeriodicSection does through its read flag.
    if (section != sections.end()) {
      section->read();
    } else {
      SkipSection(cursor, name);
    }
  }
}

void ExpectMarker(GmshCursor& cursor, std::string_view marker, std::string_view after) {
  const std::string_view token = cursor.Token();
  if (token != marker) {
    cursor.FailExpected(std::string(marker) + " after " + std::string(after), token);
  }
  // The marker must also stand alone on its line.
  cursor.ExpectLineEnd(marker);
}

void FailElementType(const GmshCursor& cursor, const GmshPlace& place, const GmshElementType* type,
                     std::int64_t number, const std::string& subject) {
  // This function is reached only for types KeepsElementType rejects: an undefined number, a
  // three-dimensional type, or a two-dimensional type other than the first-order triangle and
  // quadrilateral, which last the order message covers.
  if (type == nullptr) {
    cursor.FailAt(place, subject + " of type " + std::to_string(number) +
                             ", which is not a Gmsh element type");
  }
  if (type->dimension == 3) {
    cursor.FailAt(place, subject + " of " + DescribeGmshElementType(*type) +
                             ", which is three-dimensional: sheetmesh converts two-dimensional "
                             "meshes (gmsh -2, with no volume in a physical group)");
  }
  cursor.FailAt(place, subject + " of " + DescribeGmshElementType(*type) + ", of order " +
                           std::to_string(type->order) +
                           ": sheetmesh takes 3-node triangles and 4-node quadrilaterals; mesh "
                           "first order (Mesh.ElementOrder = 1, or gmsh -order 1)");
}

void CheckDeclaredCount(GmshCursor& cursor, const GmshPlace& place, std::uint64_t count,
                        std::uint64_t least_bytes, std::string_view what) {
  const std::size_t size = cursor.KnownSize();
  // Files of unknown size, such as a stream, skip the check.
  if (size == InputSource::kUnknownSize) return;
  const std::uint64_t offset = cursor.Here().offset;
  // The offset can lie past the known size, in which case no bytes are left and any count above
  // zero fails.
  const std::uint64_t left = size > offset ? size - offset : 0;
  // Dividing instead of multiplying avoids overflow: with 800 bytes left and 8 per item, up to 100
  // items pass and 101 fails. `least_bytes` must not be zero.
  if (count > left / least_bytes) {
    cursor.FailAt(place, std::string(what) + " declares " + std::to_string(count) +
                             ", more than the rest of the file can hold");
  }
}

}  // namespace sheet
