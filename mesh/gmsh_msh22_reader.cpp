/*
 * Reads the MSH 2.2 layout of a Gmsh file, ASCII or binary. ReadMsh22UpToElements passes the
 * sections before $Elements to ReadSectionsUpToElements, filling the node table and periodic data;
 * it then reads the element count and records in Msh22Layout where the first element starts.
 * Msh22Elements hands out elements one by one through Next(), each read by ReadText or ReadBinary.
 * Types that are not kept are counted as dropped, and physical 2-node lines among them are kept as
 * GmshLine records. Kept elements are checked for negative groups and for repeating the element
 * before; after the last one, Next() expects $EndElements.
 */
#include "mesh/gmsh_msh22_reader.h"

#include <algorithm>
#include <string>

#include "common/little_endian.h"

namespace sheet {
namespace {

// Called with $Nodes as the last item read. The count is checked against the file size and
// kMostNodes; each node is then 28 bytes (a 4-byte tag and three 8-byte doubles) in binary, or a
// text line of a tag and three reals.
void ReadNodes(GmshCursor& cursor, bool binary, GmshNodeTable& nodes) {
  // Kept for the duplicate tag failure, which can only be found after every node is read.
  const GmshPlace section = cursor.ItemPlace();
  cursor.ExpectLineEnd("$Nodes");
  const std::uint64_t count = ReadTextCount(cursor, "the number of nodes");
  const GmshPlace count_place = cursor.ItemPlace();
  cursor.ExpectLineEnd("the number of nodes");
  // The least a node takes: a tag and three reals; "1 0 0 0\n" in ASCII.
  CheckDeclaredCount(cursor, count_place, count, binary ? 28 : 8, "the node count of $Nodes");
  // Checked before Reserve, so a huge declared count fails with a message instead of a large
  // allocation.
  if (count > GmshNodeTable::kMostNodes) {
    cursor.FailAtItem("$Nodes declares " + std::to_string(count) +
                      " nodes: sheetmesh takes at most " +
                      std::to_string(GmshNodeTable::kMostNodes));
  }
  nodes.Reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 1; i <= count; ++i) {
    std::int64_t tag = 0;
    double xyz[3];
    if (binary) {
      // The lambda builds the "node i" text only if Take has to fail.
      const unsigned char* bytes = cursor.Take(28, [&] { return "node " + std::to_string(i); });
      tag = DecodeInt32(bytes);
      for (int k = 0; k < 3; ++k) xyz[k] = DecodeDouble(bytes + 4 + 8 * k);
      // Binary doubles are raw bytes and may be NaN or infinite, so they are checked here.
      if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
        cursor.FailAtItem("node " + std::to_string(tag) + " has a coordinate that is not finite");
      }
    } else {
      tag = ReadTextInteger(cursor, [&] { return "the tag of node " + std::to_string(i); });
      // coordinate("x") returns a callable that builds the axis and node tag text only when a
      // message is needed; it holds tag by reference, so the message shows the tag read for this
      // node.
      const auto coordinate = [&](const char* axis) {
        return [&, axis] { return std::string(axis) + " of node " + std::to_string(tag); };
      };
      xyz[0] = ReadTextReal(cursor, coordinate("x"));
      xyz[1] = ReadTextReal(cursor, coordinate("y"));
      xyz[2] = ReadTextReal(cursor, coordinate("z"));
      cursor.ExpectLineEnd("the coordinates of a node");
    }
    // Holds for both forms: the table takes unsigned tags, so 0 and negatives fail.
    if (tag <= 0) [[unlikely]] {
      cursor.FailAtItem("node tag " + std::to_string(tag) + ": node tags are 1 or more");
    }
    nodes.Add(static_cast<std::uint64_t>(tag), xyz[0], xyz[1], xyz[2]);
  }
  ExpectMarker(cursor, "$EndNodes", "the " + std::to_string(count) + " nodes that $Nodes declares");
  // Runs once all nodes are in; a tag found twice fails, pointing at $Nodes itself.
  if (const auto twice = nodes.Index()) {
    cursor.FailAt(section, "node tag " + std::to_string(*twice) + " appears twice in $Nodes");
  }
}

}  // namespace

// The last callable runs when $Elements is reached. It reads the element count and stores the
// place after the count's line, where reading of elements begins.
void ReadMsh22UpToElements(GmshCursor& cursor, bool binary, GmshNodeTable& nodes,
                           PhysicalNames& names, PhysicalNames& curve_names, GmshPeriodic& periodic,
                           Msh22Layout& layout) {
  layout.binary = binary;
  ReadSectionsUpToElements(cursor, names, curve_names,
                           {{"$Nodes", [&] { ReadNodes(cursor, binary, nodes); }},
                            {"$Periodic",
                             [&] {
                               ReadPeriodicSection(cursor, {GmshVersion::msh22, binary}, periodic);
                             }}},
                           [&] {
                             cursor.ExpectLineEnd("$Elements");
                             layout.element_count = ReadTextCount(cursor, "the number of elements");
                             const GmshPlace count_place = cursor.ItemPlace();
                             cursor.ExpectLineEnd("the number of elements");
                             // The least an element takes: a tag and a node; "1 15 0 1\n" in ASCII.
                             CheckDeclaredCount(cursor, count_place, layout.element_count, 8,
                                                "the element count of $Elements");
                             // The offset and line of the first element record, a place a new
                             // cursor can start from.
                             layout.first_element = cursor.Here();
                           });
}

// Loops until an element is kept or all element_count records are read; read_ counts every record,
// kept or dropped.
bool Msh22Elements::Next(GmshElement& element) {
  while (read_ < layout_.element_count) {
    ++read_;
    const bool kept = layout_.binary ? ReadBinary(element) : ReadText(element);
    if (!kept) {
      ++dropped_;
      // When lines_ is set, a dropped 2-node line with a positive physical group becomes a
      // GmshLine, its curve taken from the second tag.
      if (lines_ != nullptr && element.type == kGmshLine && element.physical > 0) {
        lines_->push_back({element.tag,
                           {element.nodes[0], element.nodes[1]},
                           element.surface,
                           element.physical,
                           element.place});
      }
      continue;
    }
    // Only negative groups fail; 0 means no group and passes.
    if (element.physical < 0) {
      cursor_.FailAt(element.place,
                     "element " + std::to_string(element.tag) + " is in physical group " +
                         std::to_string(element.physical) + ": region numbers must be 1 or more");
    }
    CheckRepeat(element);
    return true;
  }
  // Reached once every declared element has been read.
  ExpectMarker(
      cursor_, "$EndElements",
      "the " + std::to_string(layout_.element_count) + " elements that $Elements declares");
  return false;
}

// A text record holds tag, type, tag count, that many tags, then the type's nodes, all on one
// line. Only the first two tags (physical group, then surface) and the first four nodes are
// stored; the rest are read and dropped so the whole line is consumed even for a type that is not
// kept.
bool Msh22Elements::ReadText(GmshElement& element) {
  element.tag = ReadTextCount(cursor_, "an element tag");
  element.place = cursor_.ItemPlace();
  const auto of = [&] { return " of element " + std::to_string(element.tag); };
  const std::int64_t type_number = ReadTextInteger(cursor_, [&] { return "the type" + of(); });
  const GmshElementType* type = FindGmshElementType(type_number);
  const bool kept = KeepsElementType(cursor_, element.place, type, type_number, [&] {
    return "element " + std::to_string(element.tag) + " is";
  });
  const std::uint64_t tag_count =
      ReadTextCount(cursor_, [&] { return "the number of tags" + of(); });
  std::int64_t tags[2] = {0, 0};
  // Every declared tag is read, so records with extra tags still parse.
  for (std::uint64_t k = 0; k < tag_count; ++k) {
    const std::int64_t tag = ReadTextInteger(cursor_, [&] { return "a tag" + of(); });
    if (k < 2) tags[k] = tag;
  }
  for (int k = 0; k < type->node_count; ++k) {
    const std::uint64_t node =
        ReadTextCount(cursor_, [&] { return "node " + std::to_string(k + 1) + of(); });
    if (k < 4) element.nodes[k] = node;
  }
  cursor_.ExpectLineEnd("the last node of an element");
  element.type = type->number;
  element.node_count = type->node_count;
  element.physical = tags[0];
  element.surface = tags[1];
  return kept;
}

// A binary header is three 32-bit ints: the type, how many elements follow under it, and tags per
// element. The elements count must lie between 1 and the number still declared, and the tags count
// between 0 and kMostTags, which bounds the size later asked of Take.
void Msh22Elements::ReadBinaryHeader() {
  const unsigned char* bytes = cursor_.Take(12, "an element header");
  header_type_ = DecodeInt32(bytes);
  const std::int64_t following = DecodeInt32(bytes + 4);
  header_tags_ = DecodeInt32(bytes + 8);
  // Next() has already counted this element in read_, hence the +1: with 10 declared and read_ at
  // 4, left is 7, so a header of 8 elements fails.
  const std::uint64_t left = layout_.element_count - read_ + 1;  // this element included
  if (following < 1 || static_cast<std::uint64_t>(following) > left) {
    cursor_.FailAtItem("expected an element header of 1 to " + std::to_string(left) +
                       " elements (of the " + std::to_string(layout_.element_count) +
                       " that $Elements declares), found " + std::to_string(following));
  }
  if (header_tags_ < 0 || header_tags_ > kMostTags) {
    cursor_.FailAtItem("expected an element header of 0 to " + std::to_string(kMostTags) +
                       " tags per element, found " + std::to_string(header_tags_));
  }
  left_in_header_ = static_cast<std::uint64_t>(following);
}

// Every element under a header takes 1 + tags + nodes ints, read with one Take even when the type
// is not kept, so its bytes are passed over; a triangle with 2 tags takes 4 * (1 + 2 + 3) = 24
// bytes.
bool Msh22Elements::ReadBinary(GmshElement& element) {
  if (left_in_header_ == 0) ReadBinaryHeader();
  --left_in_header_;
  const GmshElementType* type = FindGmshElementType(header_type_);
  // For a type not found, no node bytes are counted.
  const int node_count = type != nullptr ? type->node_count : 0;
  const std::size_t ints = 1 + static_cast<std::size_t>(header_tags_) + node_count;
  const unsigned char* bytes = cursor_.Take(4 * ints, "an element");
  element.place = cursor_.ItemPlace();
  element.tag = DecodeUint32(bytes);
  const bool kept = KeepsElementType(cursor_, element.place, type, header_type_, [&] {
    return "element " + std::to_string(element.tag) + " is";
  });
  element.physical = header_tags_ >= 1 ? DecodeInt32(bytes + 4) : 0;
  element.surface = header_tags_ >= 2 ? DecodeInt32(bytes + 8) : 0;
  const unsigned char* nodes = bytes + 4 * (1 + static_cast<std::size_t>(header_tags_));
  // A dropped element keeps its type, and a 2-node line keeps its nodes, with tags of 0 or below
  // stored as 0, for Next() to build its GmshLine.
  if (!kept) {
    element.type = type != nullptr ? type->number : 0;
    if (element.type == kGmshLine) {
      for (int k = 0; k < 2; ++k) {
        const std::int64_t node = DecodeInt32(nodes + 4 * k);
        element.nodes[k] = node > 0 ? static_cast<std::uint64_t>(node) : 0;
      }
    }
    return false;
  }
  for (int k = 0; k < node_count; ++k) {
    const std::int64_t node = DecodeInt32(nodes + 4 * k);
    // Kept elements fail on a node tag of 0 or below instead of storing 0.
    if (node <= 0) {
      cursor_.FailAt(element.place, "node " + std::to_string(k + 1) + " of element " +
                                        std::to_string(element.tag) + " is " +
                                        std::to_string(node) + ": node tags are 1 or more");
    }
    element.nodes[k] = static_cast<std::uint64_t>(node);
  }
  element.type = type->number;
  element.node_count = node_count;
  return true;
}

// Compares only with the element handed out just before: the same type, surface and nodes in the
// same order make a repeat. A repeat under another physical group gets a message about its surface
// lying in two groups; any other repeat fails as the same nodes in the same surface.
void Msh22Elements::CheckRepeat(const GmshElement& element) {
  const bool repeat = have_last_ && last_.type == element.type &&
                      last_.surface == element.surface &&
                      std::equal(element.nodes, element.nodes + element.node_count, last_.nodes);
  if (repeat) {
    const std::string which =
        "element " + std::to_string(element.tag) + " repeats element " + std::to_string(last_.tag);
    if (last_.physical != element.physical) {
      cursor_.FailAt(element.place,
                     which + " for another physical group: the elements of surface " +
                         std::to_string(element.surface) + " are in two physical surface groups, " +
                         DescribePhysicalGroup(last_.physical, names_) + " and " +
                         DescribePhysicalGroup(element.physical, names_) +
                         ": put each surface in one physical surface group only");
    }
    cursor_.FailAt(element.place, which + ": the same nodes in the same surface");
  }
  // last_ is a copy, so the next comparison holds even after the caller reuses its element.
  last_ = element;
  have_last_ = true;
}

}  // namespace sheet
