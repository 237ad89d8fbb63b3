/*
 * Reads an MSH 4.1 file in two passes: first the sections before the elements, then the element
 * blocks one element at a time. ReadMsh41UpToElements sends $Entities, $Nodes, $Periodic and the
 * $Elements header to their readers and fills an Msh41Layout with the surfaces and curves sorted
 * by tag, the declared element counts and tag range, and the place of the first block.
 * Msh41Elements reads each block header from Next when the previous block runs out. Every element
 * of a block takes that block's type, surface and physical group. The tag sort in ReadEntities
 * must come before any block is read, because block headers and FindMsh41Curve look surfaces and
 * curves up by binary search. FailLeftOutSurface relies on the meshed_ flags the block headers
 * set, so it belongs after Next has returned false.
 */
#include "mesh/gmsh_msh41_reader.h"

#include <algorithm>
#include <string>

#include "common/little_endian.h"
#include "mesh/gmsh_values.h"

namespace sheet {
namespace {

// Builds the subject of an error message, for example "curve 12" from "curve" and 12.
std::string Nth(const char* what, std::uint64_t n) {
  return std::string(what) + " " + std::to_string(n);
}

// ---- $Entities ----------------------------------------------------------

const char* const kEntityKinds[4] = {"point", "curve", "surface", "volume"};

// Keeps only the surfaces and, of the curves, those in some physical group. Points and volumes are
// read only to move the cursor past them.
void ReadEntities(GmshCursor& cursor, bool binary, Msh41Layout& layout) {
  const GmshPlace section = cursor.ItemPlace();
  cursor.ExpectLineEnd("$Entities");
  GmshValues values(cursor, binary);
  std::uint64_t counts[4];
  for (int dimension = 0; dimension < 4; ++dimension) {
    // The four counts come in the order point, curve, surface, volume, matching kEntityKinds.
    counts[dimension] = values.Size(
        [&] { return std::string("the number of ") + kEntityKinds[dimension] + " entities"; });
  }
  values.LineEnd("the entity counts");
  for (int dimension = 0; dimension < 4; ++dimension) {
    const char* kind = kEntityKinds[dimension];
    // Counts from 1 so that messages read "surface 1" for the first surface.
    for (std::uint64_t i = 1; i <= counts[dimension]; ++i) {
      const auto of = [&] { return " of " + Nth(kind, i) + " in $Entities"; };
      // A record is read into `entity` for every dimension, but it is stored only for surfaces.
      Msh41Surface entity;
      Msh41Curve curve;
      entity.tag = values.Int([&] { return "the tag" + of(); });
      entity.place = cursor.ItemPlace();
      // A point has its coordinates, the others their bounding box.
      const int reals = dimension == 0 ? 3 : 6;
      for (int k = 0; k < reals; ++k) values.Real([&] { return "a coordinate" + of(); });
      // physical_count keeps the full count even though only the first two tags are stored, so a
      // block header can still tell that a surface has a second group.
      entity.physical_count = values.Size([&] { return "the number of physical tags" + of(); });
      for (std::uint64_t p = 0; p < entity.physical_count; ++p) {
        const std::int64_t physical = values.Int([&] { return "a physical tag" + of(); });
        if (p < 2) entity.physicals[p] = physical;
        // Only positive physical tags count for a curve, so a curve whose tags are all zero or
        // negative is not stored.
        if (dimension == 1 && physical > 0) curve.physicals.push_back(physical);
      }
      // Points have no list of bounding entities. Here the list is read and thrown away.
      if (dimension > 0) {
        const std::uint64_t bounding =
            values.Size([&] { return "the number of bounding entities" + of(); });
        for (std::uint64_t b = 0; b < bounding; ++b) {
          values.Int([&] { return "a bounding entity" + of(); });
        }
      }
      values.LineEnd(kind);
      if (dimension == 2) layout.surfaces.push_back(entity);
      if (dimension == 1 && !curve.physicals.empty()) {
        curve.tag = entity.tag;
        layout.curves.push_back(std::move(curve));
      }
    }
  }
  ExpectMarker(cursor, "$EndEntities", "the entities that $Entities declares");
  // A stable sort keeps repeated curve tags in file order, so FindMsh41Curve's lower_bound finds
  // the first of them.
  std::stable_sort(layout.curves.begin(), layout.curves.end(),
                   [](const Msh41Curve& a, const Msh41Curve& b) { return a.tag < b.tag; });
  auto& surfaces = layout.surfaces;
  // Surfaces are sorted by tag so ReadBlockHeader can find them by lower_bound and
  // FailLeftOutSurface reports them in tag order. A repeated tag is refused below, because that
  // lookup could only ever find one of the two.
  std::sort(surfaces.begin(), surfaces.end(),
            [](const Msh41Surface& a, const Msh41Surface& b) { return a.tag < b.tag; });
  const auto twice = std::adjacent_find(
      surfaces.begin(), surfaces.end(),
      [](const Msh41Surface& a, const Msh41Surface& b) { return a.tag == b.tag; });
  if (twice != surfaces.end()) {
    cursor.FailAt(section, "surface " + std::to_string(twice->tag) + " appears twice in $Entities");
  }
  // Without this flag, blocks get region 0 and their surfaces are not looked up.
  layout.has_entities = true;
}

// ---- $Nodes -------------------------------------------------------------

void ReadNodes(GmshCursor& cursor, bool binary, GmshNodeTable& nodes) {
  const GmshPlace section = cursor.ItemPlace();
  cursor.ExpectLineEnd("$Nodes");
  GmshValues values(cursor, binary);
  const std::uint64_t block_count = values.Size("the number of node blocks");
  const std::uint64_t node_count = values.Size("the number of nodes");
  const GmshPlace count_place = cursor.ItemPlace();
  const std::uint64_t least_tag = values.Size("the least node tag");
  const std::uint64_t greatest_tag = values.Size("the greatest node tag");
  values.LineEnd("the greatest node tag");
  // The least a node takes: a tag and three reals; "1\n0 0 0\n" in ASCII.
  CheckDeclaredCount(cursor, count_place, node_count, binary ? 32 : 8, "the node count of $Nodes");
  // Slots in GmshNodeTable are 32-bit, so a larger count could not be indexed.
  if (node_count > GmshNodeTable::kMostNodes) {
    cursor.FailAtItem("$Nodes declares " + std::to_string(node_count) +
                      " nodes: sheetmesh takes at most " +
                      std::to_string(GmshNodeTable::kMostNodes));
  }
  nodes.Reserve(static_cast<std::size_t>(node_count));

  std::uint64_t read = 0;
  for (std::uint64_t b = 1; b <= block_count; ++b) {
    const auto of = [&] { return " of node block " + std::to_string(b); };
    const std::int64_t dimension = values.Int([&] { return "the entity dimension" + of(); });
    if (dimension < 0 || dimension > 3) {
      cursor.FailAtItem("expected the entity dimension" + of() + " (0 to 3), found " +
                        std::to_string(dimension));
    }
    // The entity tag plays no part in the nodes and is only read past.
    values.Int([&] { return "the entity tag" + of(); });
    const std::int64_t parametric = values.Int([&] { return "the parametric flag" + of(); });
    if (parametric != 0 && parametric != 1) {
      cursor.FailAtItem("expected the parametric flag" + of() + " (0 or 1), found " +
                        std::to_string(parametric));
    }
    const std::uint64_t count = values.Size([&] { return "the number of nodes" + of(); });
    // `read` never passes node_count, so the subtraction cannot wrap. For example, with 10
    // declared and 8 read, a block of 3 fails, saying 2 are left.
    if (count > node_count - read) {
      cursor.FailAtItem("node block " + std::to_string(b) + " holds " + std::to_string(count) +
                        " nodes, more than the " + std::to_string(node_count - read) +
                        " left of the " + std::to_string(node_count) + " that $Nodes declares");
    }
    values.LineEnd("the header of node block " + std::to_string(b));

    // A block lists all its tags before any coordinates, so each node is added with zero
    // coordinates and filled in later through its index, counted from `first`.
    const std::size_t first = nodes.size();
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t tag = values.Size([&] { return "a node tag" + of(); });
      // Tag 0 is refused even when the declared least tag is 0.
      if (tag < least_tag || tag > greatest_tag || tag == 0) [[unlikely]] {
        cursor.FailAtItem("node tag " + std::to_string(tag) + " lies outside " +
                          std::to_string(least_tag) + " to " + std::to_string(greatest_tag) +
                          ", the range that $Nodes declares (tags are 1 or more)");
      }
      nodes.Add(tag, 0.0, 0.0, 0.0);
      // In ASCII each tag stands alone on its line.
      values.LineEnd("a node tag");
    }
    // Parametric nodes carry their coordinates on their entity after x, y, z.
    const int extra = parametric == 1 ? static_cast<int>(dimension) : 0;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::size_t index = first + static_cast<std::size_t>(i);
      // The message lambdas are built only when a read fails. The inner one captures `index` by
      // reference, which is safe because it is used only during the call it is passed to.
      const auto coordinate = [&](const char* axis) {
        return [&, axis] {
          return std::string(axis) + " of node " + std::to_string(nodes.node(index).tag);
        };
      };
      const double x = values.Real(coordinate("x"));
      const double y = values.Real(coordinate("y"));
      const double z = values.Real(coordinate("z"));
      for (int k = 0; k < extra; ++k) values.Real(coordinate("a parametric coordinate"));
      nodes.SetCoordinates(index, x, y, z);
      values.LineEnd("the coordinates of a node");
    }
    read += count;
  }
  // Reading the next token first makes FailAtItem point at what follows the last block, where more
  // nodes were expected.
  if (read != node_count) {
    cursor.Token();
    cursor.FailAtItem("the node blocks hold " + std::to_string(read) + " nodes, $Nodes declares " +
                      std::to_string(node_count));
  }
  ExpectMarker(cursor, "$EndNodes", "the last node block");
  // Index sorts the table and prepares lookup by tag. A repeated tag is reported at the start of
  // $Nodes, since after sorting its two places in the file are no longer known.
  if (const auto twice = nodes.Index()) {
    cursor.FailAt(section, "node tag " + std::to_string(*twice) + " appears twice in $Nodes");
  }
}

// ---- $Elements ----------------------------------------------------------

void ReadElementsHeader(GmshCursor& cursor, bool binary, Msh41Layout& layout) {
  // Reads only the header of $Elements. The blocks are left for Msh41Elements.
  cursor.ExpectLineEnd("$Elements");
  GmshValues values(cursor, binary);
  layout.block_count = values.Size("the number of element blocks");
  layout.element_count = values.Size("the number of elements");
  const GmshPlace count_place = cursor.ItemPlace();
  layout.least_tag = values.Size("the least element tag");
  layout.greatest_tag = values.Size("the greatest element tag");
  values.LineEnd("the greatest element tag");
  // The least an element takes: a tag and a node tag; "1 1\n" in ASCII.
  CheckDeclaredCount(cursor, count_place, layout.element_count, binary ? 16 : 4,
                     "the element count of $Elements");
  // The second pass starts reading here.
  layout.first_block = cursor.Here();
}

}  // namespace

void ReadMsh41UpToElements(GmshCursor& cursor, bool binary, GmshNodeTable& nodes,
                           PhysicalNames& names, PhysicalNames& curve_names, GmshPeriodic& periodic,
                           Msh41Layout& layout) {
  // Stored first, because Msh41Elements learns from the layout alone whether values are binary.
  layout.binary = binary;
  ReadSectionsUpToElements(
      cursor, names, curve_names,
      {
          {"$Entities", [&] { ReadEntities(cursor, binary, layout); }},
          {"$Nodes", [&] { ReadNodes(cursor, binary, nodes); }},
          {"$Periodic",
           [&] {
             ReadPeriodicSection(cursor, {GmshVersion::msh41, binary}, periodic);
           }},
          {"$PartitionedEntities",
           [&] {
             // Partitioned files are refused as soon as their section is reached.
             cursor.FailAtItem(
                 "a partitioned mesh: sheetmesh reads meshes saved without partitions (no "
                 "-part, Mesh.NbPartitions = 0)");
           }},
      },
      [&] { ReadElementsHeader(cursor, binary, layout); });
}

// Relies on ReadEntities having sorted `curves` by tag. With a repeated tag it returns the first
// in file order.
const Msh41Curve* FindMsh41Curve(const Msh41Layout& layout, std::int64_t tag) {
  const auto& curves = layout.curves;
  const auto found =
      std::lower_bound(curves.begin(), curves.end(), tag,
                       [](const Msh41Curve& curve, std::int64_t key) { return curve.tag < key; });
  return found != curves.end() && found->tag == tag ? &*found : nullptr;
}

// Each pass of the outer loop either finishes the current block, returning at a kept element, or
// reads the next block header. A block of 0 elements just loops to the next header.
bool Msh41Elements::Next(GmshElement& element) {
  for (;;) {
    while (left_in_block_ > 0) {
      // Decremented before reading, so a failing read cannot leave the count stale on a later
      // call.
      --left_in_block_;
      if (block_kept_) {
        ReadElement(element);
        return true;
      }
      // A point or a line: read and dropped.
      GmshValues values(cursor_, layout_.binary);
      // Filled for every dropped element, points included, but added to lines_ only for collected
      // blocks. Of its node tags, only the first two are stored.
      GmshLine line;
      line.tag = values.Size("an element tag");
      line.place = cursor_.ItemPlace();
      CheckTag(line.tag, line.place);
      for (int k = 0; k < block_type_->node_count; ++k) {
        const std::uint64_t node = values.Size("a node tag of an element");
        if (k < 2) line.nodes[k] = node;
      }
      values.LineEnd("an element");
      // Collected lines count as dropped as well.
      ++dropped_;
      if (block_collected_) {
        line.curve = block_entity_;
        lines_->push_back(line);
      }
    }
    // elements_declared_ is the sum of the block counts, so its check can only come after the last
    // header.
    if (blocks_read_ == layout_.block_count) {
      if (elements_declared_ != layout_.element_count) {
        // Reads the next token so FailAtItem points past the last block.
        cursor_.Token();
        cursor_.FailAtItem("the element blocks hold " + std::to_string(elements_declared_) +
                           " elements, $Elements declares " +
                           std::to_string(layout_.element_count));
      }
      ExpectMarker(cursor_, "$EndElements", "the last element block");
      return false;
    }
    ReadBlockHeader();
  }
}

void Msh41Elements::ReadBlockHeader() {
  GmshValues values(cursor_, layout_.binary);
  // Blocks are numbered from 1 in messages.
  const std::uint64_t b = ++blocks_read_;
  const auto of = [&] { return " of element block " + std::to_string(b); };
  const std::int64_t dimension = values.Int([&] { return "the entity dimension" + of(); });
  const GmshPlace place = cursor_.ItemPlace();
  const std::int64_t entity = values.Int([&] { return "the entity tag" + of(); });
  const std::int64_t type_number = values.Int([&] { return "the element type" + of(); });
  const std::uint64_t count = values.Size([&] { return "the number of elements" + of(); });
  // elements_declared_ never passes element_count, so the subtraction cannot wrap.
  if (count > layout_.element_count - elements_declared_) {
    cursor_.FailAtItem(
        "element block " + std::to_string(b) + " holds " + std::to_string(count) +
        " elements, more than the " + std::to_string(layout_.element_count - elements_declared_) +
        " left of the " + std::to_string(layout_.element_count) + " that $Elements declares");
  }
  values.LineEnd("the header of element block " + std::to_string(b));
  elements_declared_ += count;
  left_in_block_ = count;

  const GmshElementType* type = FindGmshElementType(type_number);
  const std::string subject = "element block " + std::to_string(b) + " holds elements";
  // Refuses any type other than points, lines, triangles and quadrilaterals. It returns whether
  // the block's elements are handed out.
  const bool kept = KeepsElementType(cursor_, place, type, type_number, subject);
  // For example, a block of dimension 1 that holds triangles (dimension 2) is refused.
  if (type->dimension != dimension) {
    cursor_.FailAt(place, "element block " + std::to_string(b) + " of dimension " +
                              std::to_string(dimension) + " holds elements of " +
                              DescribeGmshElementType(*type) + ", of dimension " +
                              std::to_string(type->dimension));
  }
  block_type_ = type;
  block_kept_ = kept;
  block_entity_ = entity;
  // Lines are collected only when the caller asked for them and the curve is in a physical group.
  block_collected_ =
      lines_ != nullptr && type->number == kGmshLine && FindMsh41Curve(layout_, entity) != nullptr;
  // Dropped blocks need no surface or region.
  if (!block_kept_) return;

  // Reset for each kept block, and left at 0 when the file has no $Entities.
  block_physical_ = 0;
  if (!layout_.has_entities) return;
  const auto& surfaces = layout_.surfaces;
  const auto found = std::lower_bound(
      surfaces.begin(), surfaces.end(), entity,
      [](const Msh41Surface& surface, std::int64_t tag) { return surface.tag < tag; });
  if (found == surfaces.end() || found->tag != entity) {
    cursor_.FailAt(place, "element block " + std::to_string(b) + ": surface " +
                              std::to_string(entity) + " is not in $Entities");
  }
  // meshed_ is sized on first use to match `surfaces`. An empty block does not count as meshing
  // its surface.
  if (count > 0) {
    if (meshed_.empty()) meshed_.resize(surfaces.size());
    meshed_[static_cast<std::size_t>(found - surfaces.begin())] = true;
  }
  // Groups {3, 3} pass with region 3, and {3, 4} are refused. A surface in no group keeps region
  // 0.
  if (found->physical_count >= 2 && found->physicals[0] != found->physicals[1]) {
    cursor_.FailAt(place, "the elements of surface " + std::to_string(entity) +
                              " are in two physical surface groups, " +
                              DescribePhysicalGroup(found->physicals[0], names_) + " and " +
                              DescribePhysicalGroup(found->physicals[1], names_) +
                              ": put each surface in one physical surface group only");
  }
  if (found->physical_count >= 1) {
    block_physical_ = found->physicals[0];
    if (block_physical_ <= 0) {
      cursor_.FailAt(place, "surface " + std::to_string(entity) + " is in physical group " +
                                std::to_string(block_physical_) +
                                ": region numbers must be 1 or more");
    }
  }
}

void Msh41Elements::ReadElement(GmshElement& element) {
  const int node_count = block_type_->node_count;
  if (layout_.binary) {
    // One take for the whole element, 8 bytes per value: a triangle takes 32 bytes, with its tag
    // at offset 0 and its nodes at 8, 16 and 24.
    const unsigned char* bytes =
        cursor_.Take(8 * static_cast<std::size_t>(1 + node_count), "an element");
    element.tag = DecodeUint64(bytes);
    for (int k = 0; k < node_count; ++k) element.nodes[k] = DecodeUint64(bytes + 8 * (k + 1));
    element.place = cursor_.ItemPlace();
  } else {
    element.tag = ReadTextCount(cursor_, "an element tag");
    element.place = cursor_.ItemPlace();
    for (int k = 0; k < node_count; ++k) {
      element.nodes[k] = ReadTextCount(cursor_, [&] {
        return "node " + std::to_string(k + 1) + " of element " + std::to_string(element.tag);
      });
    }
    cursor_.ExpectLineEnd("the last node of an element");
  }
  // Checked after reading so the error can point at the element's place.
  CheckTag(element.tag, element.place);
  element.type = block_type_->number;
  element.node_count = node_count;
  // Region and surface come from the block header, not from the element.
  element.physical = block_physical_;
  element.surface = block_entity_;
}

// Surfaces are visited in tag order, so the one reported is the lowest-tagged surface left out,
// and the others are listed after it.
void Msh41Elements::FailLeftOutSurface() const {
  const auto& surfaces = layout_.surfaces;
  const bool any_grouped = std::any_of(surfaces.begin(), surfaces.end(),
                                       [](const Msh41Surface& s) { return s.physical_count > 0; });
  // When no surface is in any group, there is nothing to compare against, so the file passes.
  if (!any_grouped) return;
  std::vector<std::int64_t> left_out;
  const Msh41Surface* first = nullptr;
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    // A surface with no meshed block is passed over only if it is in a group. An empty meshed_
    // means no kept block held any elements.
    if (surfaces[i].physical_count > 0 || (!meshed_.empty() && meshed_[i])) continue;
    if (first == nullptr) {
      first = &surfaces[i];
    } else {
      left_out.push_back(surfaces[i].tag);
    }
  }
  if (first == nullptr) return;
  const std::string tag = std::to_string(first->tag);
  std::string message = "surface " + tag +
                        " is in no physical surface group, while others are: Gmsh saved none "
                        "of its elements, which leaves a hole in the mesh; add surface " +
                        tag +
                        " to a physical surface group (a group of its own, or that of a "
                        "neighbour of the same material)";
  if (!left_out.empty()) {
    // For example, with 7, 9 and 12 left out, this adds "; surfaces 7, 9 and 12 are left out too".
    message += left_out.size() == 1 ? "; surface " : "; surfaces ";
    for (std::size_t k = 0; k < left_out.size(); ++k) {
      // At most ten further tags are named, then ", ..." follows. In that case the " and " before
      // the last tag never appears.
      if (k == 10) {
        message += ", ...";
        break;
      }
      if (k > 0) message += k + 1 == left_out.size() ? " and " : ", ";
      message += std::to_string(left_out[k]);
    }
    message += left_out.size() == 1 ? " is left out too" : " are left out too";
  }
  cursor_.FailAt(first->place, message);
}

void Msh41Elements::CheckTag(std::uint64_t tag, const GmshPlace& place) const {
  // Both ends of the declared range are included. An element tag of 0 passes if the declared range
  // allows it.
  if (tag < layout_.least_tag || tag > layout_.greatest_tag) [[unlikely]] {
    cursor_.FailAt(place, "element tag " + std::to_string(tag) + " lies outside " +
                              std::to_string(layout_.least_tag) + " to " +
                              std::to_string(layout_.greatest_tag) +
                              ", the range that $Elements declares");
  }
}

}  // namespace sheet
