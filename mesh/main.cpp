// sheetmesh: turns a Gmsh mesh into Model.msh, the mesh file that sheetprep
// and sheetpost read.
#include "common/program_options.h"
#include "mesh/mesh_options.h"
#include "mesh/mesh_run.h"

namespace {

constexpr const char* kUsage =
    "usage: sheetmesh [-v] [-C DIR] [--scale FACTOR] [-o FILE] MESH.msh\n"
    "Reads the Gmsh mesh MESH.msh (MSH 4.1 or 2.2, ASCII or binary) and writes its\n"
    "triangles and quadrilaterals to Model.msh in the working directory: the nodes\n"
    "they use, numbered in increasing Gmsh tag order, and each element\n"
    "counter-clockwise, with the tag of its physical surface group as its region.\n"
    "Model.msh is replaced only when the whole mesh has been converted.\n"
    "Exit status 0 when Model.msh is written, 1 at the first failure, 2 for a usage\n"
    "error.\n"
    "  -v, --verbose   say on standard error where a failure is, or list the regions\n"
    "  -C DIR          work in DIR instead of the current directory\n"
    "  --scale FACTOR  multiply the coordinates by FACTOR (Model.msh holds\n"
    "                  millimetres: a mesh drawn in metres needs --scale 1000)\n"
    "  -o FILE         write FILE instead of Model.msh\n"
    "  --help, --version\n";

}  // namespace

int main(int argc, char** argv) {
  sheet::MeshOptions mesh;
  const sheet::ProgramDescription program{"sheetmesh", kUsage, sheet::kMeshOptionsWithValue,
                                          [&](const std::vector<std::string>& arguments) {
                                            return sheet::ParseMeshOptions(arguments, mesh);
                                          }};
  sheet::ProgramOptions options;
  if (auto done = sheet::ParseProgramOptions(argc, argv, program, options)) return *done;
  return sheet::RunProgram("sheetmesh", options, [&] { return sheet::RunMeshConversion(mesh); });
}
