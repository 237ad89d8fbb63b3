// Reading an MSH 4.1 file, ASCII or binary, after its $MeshFormat.
//
// ReadMsh41UpToElements reads the sections before the elements: the names of
// the physical surface groups and curves ($PhysicalNames), the surfaces and
// curves and the physical groups each belongs to ($Entities), the nodes
// ($Nodes, in entity blocks, tags before coordinates) and $Periodic where it
// stands there, skipping sections it does not know. It
// stops at the first element block and says where that is, so that a second
// pass can start there.
//
// Msh41Elements then hands out the triangles and quadrilaterals of the
// element blocks one at a time; points and lines are skipped (the 2-node
// lines of curves in physical groups handed to CollectLines' list), every
// other element type ends the run with a reason. A block's region is the
// physical surface group of its surface. After the last element it reads
// $EndElements, having checked the declared counts.
//
// Gmsh saves only the elements of physical groups (unless Mesh.SaveAll is
// set): a surface that the user left out of them is in $Entities but has no
// elements, and the mesh has a hole where it should be.
// FailLeftOutSurface() refuses such a file once the elements are read.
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

struct Msh41Surface {
  std::int64_t tag = 0;
  std::uint64_t physical_count = 0;    // how many physical groups hold it
  std::int64_t physicals[2] = {0, 0};  // the first two of them
  GmshPlace place;                     // where its record in $Entities starts
};

struct Msh41Curve {
  std::int64_t tag = 0;
  std::vector<std::int64_t> physicals;  // the physical groups that hold it
};

// What the element blocks are read with: from the sections before them.
struct Msh41Layout {
  bool binary = false;
  bool has_entities = false;
  std::vector<Msh41Surface> surfaces;  // by tag
  std::vector<Msh41Curve> curves;      // by tag, those in physical groups
  std::uint64_t block_count = 0;       // the header of $Elements
  std::uint64_t element_count = 0;
  std::uint64_t least_tag = 0;
  std::uint64_t greatest_tag = 0;
  GmshPlace first_block;  // where the first element block starts
};

void ReadMsh41UpToElements(GmshCursor& cursor, bool binary, GmshNodeTable& nodes,
                           PhysicalNames& names, PhysicalNames& curve_names, GmshPeriodic& periodic,
                           Msh41Layout& layout);

// The curve of that tag in layout.curves, or nullptr.
const Msh41Curve* FindMsh41Curve(const Msh41Layout& layout, std::int64_t tag);

class Msh41Elements {
 public:
  // `cursor` stands at layout.first_block.
  Msh41Elements(GmshCursor& cursor, const Msh41Layout& layout, const PhysicalNames& names)
      : cursor_(cursor), layout_(layout), names_(names) {}

  // The next triangle or quadrilateral; false after the last one (and
  // $EndElements).
  bool Next(GmshElement& element);
  // Points and lines skipped so far.
  std::uint64_t dropped() const { return dropped_; }
  // From here on the 2-node lines of curves in physical groups go to `lines`.
  void CollectLines(std::vector<GmshLine>& lines) { lines_ = &lines; }
  // After the last element: ends the run at the first surface of $Entities
  // that is in no physical group and has no triangles or quadrilaterals,
  // while another surface is in a physical group.
  void FailLeftOutSurface() const;

 private:
  void ReadBlockHeader();
  void ReadElement(GmshElement& element);
  void CheckTag(std::uint64_t tag, const GmshPlace& place) const;

  GmshCursor& cursor_;
  const Msh41Layout& layout_;
  const PhysicalNames& names_;
  std::uint64_t blocks_read_ = 0;
  std::uint64_t elements_declared_ = 0;  // in the blocks read so far
  std::uint64_t left_in_block_ = 0;
  const GmshElementType* block_type_ = nullptr;
  bool block_kept_ = false;
  bool block_collected_ = false;  // a block of lines for lines_
  std::int64_t block_physical_ = 0;
  std::int64_t block_entity_ = 0;
  std::uint64_t dropped_ = 0;
  std::vector<GmshLine>* lines_ = nullptr;
  // By the index of layout_.surfaces: a block of triangles or
  // quadrilaterals of that surface holds elements.
  std::vector<bool> meshed_;
};

}  // namespace sheet
