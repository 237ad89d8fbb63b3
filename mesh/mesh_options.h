// sheetmesh's command line, beside the options every program shares (-v,
// -C DIR, --help, --version):
//   --scale FACTOR  multiply the coordinates by FACTOR (finite, positive)
//   -o FILE         write FILE instead of Model.msh
//   --sheet         write a starting Ana.csv too, where there is none (and
//                   Bnd.csv, when the mesh has physical curves)
//   MESH.msh        the Gmsh mesh, exactly one
// The boundary file goes beside the -o file, under its name with ".bnd".
#pragma once

#include <string>

#include "common/program_options.h"

namespace sheet {

struct MeshOptions {
  std::string mesh;
  std::string output = "Model.msh";
  double scale = 1.0;
  bool sheet = false;
};

// The boundary file beside `output`: its extension replaced by ".bnd", or
// ".bnd" added to a name without one.
std::string BoundaryFileName(const std::string& output);

// sheetmesh's table of options and its help, which fill `options`.
ProgramDescription MeshProgram(MeshOptions& options);

}  // namespace sheet
