// Solver models from Gmsh, for the tests of the solve: a .geo file meshed
// at test time (gmsh -2, MSH 2.2 ASCII) with its parameters set on the
// command line, and the mesh read into a SolverModel. Each physical surface
// group becomes the region of the same index in `regions` (group 1 is
// regions[0], ...); the file's lengths are metres. Where the test program is
// built with GMSH_MESH_CACHE (a directory), each mesh is made once and kept
// there for every later test that asks for the same file and parameters.
// POSIX only (it runs gmsh).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "solve/solver_model.h"

namespace sheet::testing {

struct GmshParameter {
  std::string name;
  double value = 0;
};

// Meshes `geo_file` in `directory` and reads the mesh (failing the test when
// gmsh fails). The model's regions and materials are left to the caller.
SolverModel MeshWithGmsh(const std::string& directory, const std::string& geo_file,
                         const std::vector<GmshParameter>& parameters);

// An MSH 2.2 ASCII mesh's nodes, triangles and quadrilaterals (other
// elements skipped), each element's region its physical group less one.
SolverModel ReadMsh22(const std::string& text);

}  // namespace sheet::testing
