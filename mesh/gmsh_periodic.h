// Reading $Periodic, the node correspondences of periodic entities, in both
// versions. MSH 4.1 (binary as GmshValues reads it): the number of links,
// then per link "dimension slave master", "numAffine values..." (0 or 16
// values, the 4 x 4 matrix row by row), the number of node pairs and the
// pairs "slave master". MSH 2.2 (text in both encodings): the same without
// numAffine, the affine values on an optional line that starts "Affine".
//
// Only the links of curves (dimension 1) are kept; those of points and
// surfaces are read and dropped. The section may stand before or after the
// elements, once.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/gmsh_cursor.h"
#include "mesh/gmsh_sections.h"

namespace sheet {

struct GmshPeriodicNodes {
  std::uint64_t slave = 0;  // node tags
  std::uint64_t master = 0;
  GmshPlace place;
};

struct GmshPeriodicCurves {
  std::int64_t slave = 0;  // curve entity tags
  std::int64_t master = 0;
  bool has_affine = false;
  // The map from master to slave, row by row: x_s = affine[0] x_m +
  // affine[1] y_m + affine[2] z_m + affine[3], and so on.
  double affine[16] = {};
  std::vector<GmshPeriodicNodes> nodes;
  GmshPlace place;  // where the link's record starts
};

struct GmshPeriodic {
  bool read = false;
  std::vector<GmshPeriodicCurves> curves;
};

// Reads the section from just after its name to after $EndPeriodic. Ends the
// run at a second $Periodic.
void ReadPeriodicSection(GmshCursor& cursor, const GmshFormat& format, GmshPeriodic& periodic);

}  // namespace sheet
