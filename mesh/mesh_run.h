// The run of sheetmesh: the Gmsh mesh named on the command line converted
// into Model.msh (or the -o file) in the working directory. Model.msh is
// written under a temporary name and takes the place of the old one only
// when the whole conversion has succeeded; a failure leaves the old one as it
// was.
//
// With --sheet a starting Ana.csv (mesh/starting_sheet.h) is written in the
// working directory the same way, and the two are put in place only when
// both are complete. An Ana.csv that is there, or appears meanwhile, is
// never replaced: the run then says so in a line on standard error, -v or
// not, and still succeeds.
#pragma once

#include <string>

#include "mesh/mesh_options.h"

namespace sheet {

// Returns the summary that -v prints; FatalExit at the first failure. With
// `verbose` the summary also reports the holes of the mesh, which takes a
// look at every element's edges.
std::string RunMeshConversion(const MeshOptions& options, bool verbose);

}  // namespace sheet
