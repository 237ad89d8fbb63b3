// sheetmesh: turns a Gmsh mesh into Model.msh, the mesh file that sheetprep
// and sheetpost read.
#include "common/program_options.h"
#include "mesh/mesh_options.h"
#include "mesh/mesh_run.h"

int main(int argc, char** argv) {
  sheet::MeshOptions mesh;
  sheet::ProgramOptions options;
  if (auto done = sheet::ParseProgramOptions(argc, argv, sheet::MeshProgram(mesh), options)) {
    return *done;
  }
  return sheet::RunProgram("sheetmesh", options,
                           [&] { return sheet::RunMeshConversion(mesh, options.verbose); });
}
