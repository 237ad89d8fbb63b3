// The run of sheetview for --probe and --line: a query that reads Model.msh
// and the four result files and writes nothing but its lines, to standard
// output (Ana.csv is not read; Model.vtu and the picture are not written).
//
// One line per point, in the order given, comma-separated, each line ended
// by "\n" alone:
//   x,y,element,Bx,By,|B|,potential
// x and y as given (mm); the element's position in Model.msh from 1, the
// number the result files give it; Bx, By and |B| (T) the element's values
// in at-eresl-struct.tmp (B is constant over an element there), |B| as
// sheetpost computes it; the potential (Wb/m planar, Wb axisymmetric; the
// files do not say which) interpolated from the element's node values with
// its shape functions (fem/point_in_element.h). Numbers are the shortest text
// that reads back as the same double; "nan" where the result files hold no
// value for the element or one of its nodes. A point in no element keeps
// its x and y and leaves the other five fields empty ("5,-3,,,,,"); this is
// not a failure (exit status 0); -v counts such points in its summary.
// --line puts the header row first:
//   x (mm),y (mm),element,Bx (T),By (T),|B| (T),potential
//
// Memory: the node table (16 bytes a node) while the mesh is read, then the
// points with their elements' nodes and values.
#pragma once

#include <string>

#include "view/field_query.h"

namespace sheet {

inline constexpr const char* kFieldQueryHeader =
    "x (mm),y (mm),element,Bx (T),By (T),|B| (T),potential";

// Runs in the working directory; returns the one-line summary that -v
// prints. A failure ends the run through FatalExit before anything is
// printed: no result files, a mesh or result file that does not read.
std::string RunFieldQuery(const FieldQuery& query);

}  // namespace sheet
