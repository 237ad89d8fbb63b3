// Reading an MSH 2.2 file, ASCII or binary, after its $MeshFormat.
//
// ReadMsh22UpToElements reads the sections before the elements: the names of
// the physical surface groups and curves ($PhysicalNames), the nodes
// ($Nodes: tag and coordinates per node) and $Periodic where it stands
// there, skipping sections it does not know. It stops at the
// first element and says where that is, so that a second pass can start
// there.
//
// Msh22Elements then hands out the triangles and quadrilaterals one at a time
// (a binary file groups them under headers of type, count and number of
// tags); points and lines are skipped (the 2-node lines of physical groups
// handed to CollectLines' list), every other element type ends the run
// with a reason. An element's first tag is its physical group, the second its
// surface. Gmsh writes an element that two physical groups hold once per
// group, one right after the other: such a repeat ends the run, naming both
// groups. After the last element it reads $EndElements, having checked the
// declared count.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/gmsh_cursor.h"
#include "mesh/gmsh_element.h"
#include "mesh/gmsh_element_types.h"
#include "mesh/gmsh_node_table.h"
#include "mesh/gmsh_periodic.h"
#include "mesh/gmsh_sections.h"

namespace sheet {

struct Msh22Layout {
  bool binary = false;
  std::uint64_t element_count = 0;  // as $Elements declares it
  GmshPlace first_element;
};

void ReadMsh22UpToElements(GmshCursor& cursor, bool binary, GmshNodeTable& nodes,
                           PhysicalNames& names, PhysicalNames& curve_names, GmshPeriodic& periodic,
                           Msh22Layout& layout);

class Msh22Elements {
 public:
  // The most tags an element may have in a binary file (Gmsh writes 2, more
  // for a partitioned mesh).
  static constexpr std::int64_t kMostTags = 1000;

  // `cursor` stands at layout.first_element.
  Msh22Elements(GmshCursor& cursor, const Msh22Layout& layout, const PhysicalNames& names)
      : cursor_(cursor), layout_(layout), names_(names) {}

  // The next triangle or quadrilateral; false after the last one (and
  // $EndElements).
  bool Next(GmshElement& element);
  // Points and lines skipped so far.
  std::uint64_t dropped() const { return dropped_; }
  // From here on the 2-node lines of physical groups go to `lines`.
  void CollectLines(std::vector<GmshLine>& lines) { lines_ = &lines; }

 private:
  // Reads the next element of any type into `element`; true when it is kept.
  bool ReadText(GmshElement& element);
  bool ReadBinary(GmshElement& element);
  void ReadBinaryHeader();
  void CheckRepeat(const GmshElement& element);

  GmshCursor& cursor_;
  const Msh22Layout& layout_;
  const PhysicalNames& names_;
  std::uint64_t read_ = 0;
  std::uint64_t dropped_ = 0;
  std::vector<GmshLine>* lines_ = nullptr;
  // The header of a binary file's elements now being read.
  std::uint64_t left_in_header_ = 0;
  std::int64_t header_type_ = 0;
  std::int64_t header_tags_ = 0;
  // The last element kept, to find one written again for another group.
  bool have_last_ = false;
  GmshElement last_;
};

}  // namespace sheet
