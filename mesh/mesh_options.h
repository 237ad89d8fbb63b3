// sheetmesh's command line, beside the options every program shares (-v,
// -C DIR, --help, --version):
//   --scale FACTOR  multiply the coordinates by FACTOR (finite, positive)
//   -o FILE         write FILE instead of Model.msh
//   --sheet         write a starting Ana.csv too, where there is none
//   MESH.msh        the Gmsh mesh, exactly one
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

// sheetmesh's table of options and its help, which fill `options`.
ProgramDescription MeshProgram(MeshOptions& options);

}  // namespace sheet
