// The run of sheetmesh: the Gmsh mesh named on the command line converted
// into Model.msh (or the -o file) in the working directory. Model.msh is
// written under a temporary name and takes the place of the old one only
// when the whole conversion has succeeded; a failure leaves the old one as it
// was.
#pragma once

#include <string>

#include "mesh/mesh_options.h"

namespace sheet {

// Returns the summary that -v prints; FatalExit at the first failure. With
// `verbose` the summary also reports the holes of the mesh, which takes a
// look at every element's edges.
std::string RunMeshConversion(const MeshOptions& options, bool verbose);

}  // namespace sheet
