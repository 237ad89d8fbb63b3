// The periodic curve pairs of a Gmsh mesh as Model.bnd holds them: each
// link of $Periodic between two curves of physical curves checked and its
// nodes given their Model.msh numbers, its map turned into millimetres. A
// link of a curve in no physical curve is left out: no condition can name
// it (Gmsh also records the inner curves of a mesh copied by rotation).
//
// Refused, at the link's or the node pair's place in the Gmsh file: a link
// without its affine map; a node that is not in $Nodes, or that no triangle
// or quadrilateral uses (Model.msh has no such node); a slave node farther
// than kPlaneTolerance of the model's size from where the map puts its
// master node; and curves of different node counts (counted on the curves'
// lines where the file holds them, else on the pairs).
#pragma once

#include <vector>

#include "formats/model_boundary.h"
#include "mesh/gmsh_cursor.h"
#include "mesh/gmsh_element.h"
#include "mesh/gmsh_node_table.h"
#include "mesh/gmsh_periodic.h"

namespace sheet {

// `nodes` numbered; `lines` the physical curves' lines; `size` the model's
// size in the Gmsh file's units; `cursor` names the file in a failure.
std::vector<PeriodicCurvePair> ConvertPeriodicPairs(const GmshPeriodic& periodic,
                                                    const GmshNodeTable& nodes,
                                                    const std::vector<GmshLine>& lines,
                                                    double scale, double size,
                                                    const GmshCursor& cursor);

}  // namespace sheet
