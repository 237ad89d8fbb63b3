// The arguments of sheetmesh beyond the options every program shares:
//   --scale FACTOR  multiply the coordinates by FACTOR (finite, positive)
//   -o FILE         write FILE instead of Model.msh
//   MESH.msh        the Gmsh mesh, exactly one
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sheet {

struct MeshOptions {
  std::string mesh;
  std::string output = "Model.msh";
  double scale = 1.0;
};

// The options of sheetmesh that take a value, for ProgramOptions.
inline const std::vector<std::string_view> kMeshOptionsWithValue = {"--scale", "-o"};

// Parses `arguments` (those the shared options left, in order). Returns the
// one-line reason of a usage error, or nothing.
std::optional<std::string> ParseMeshOptions(const std::vector<std::string>& arguments,
                                            MeshOptions& options);

}  // namespace sheet
