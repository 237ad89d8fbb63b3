#include "tests/support/gmsh_solver_model.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <unordered_map>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {

SolverModel MeshWithGmsh(const std::string& directory, const std::string& geo_file,
                         const std::vector<GmshParameter>& parameters) {
  std::vector<std::string> arguments = {"-2", geo_file, "-format", "msh22"};
  // The key of the mesh among those kept: the .geo file's text and the
  // parameters.
  std::string key = ReadFile(geo_file);
  for (const GmshParameter& parameter : parameters) {
    char value[32];
    const auto end = std::to_chars(value, value + sizeof value, parameter.value).ptr;
    arguments.insert(arguments.end(), {"-setnumber", parameter.name, std::string(value, end)});
    key += "\n" + parameter.name + "=" + std::string(value, end);
  }
#ifdef GMSH_MESH_CACHE
  // Gmsh makes the same mesh of the same file and parameters: each is made
  // once per build and kept, so that the tests that solve one mesh several
  // ways, or at sizes another test also takes, do not wait for Gmsh again.
  const std::string kept =
      std::string(GMSH_MESH_CACHE) + "/" + std::to_string(std::hash<std::string>{}(key)) + ".msh";
  if (std::filesystem::exists(kept)) return ReadMsh22(ReadFile(kept));
#endif
  arguments.insert(arguments.end(), {"-o", directory + "/mesh.msh"});
  const RunResult run = RunIn(directory, "gmsh", arguments);
  EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  const std::string mesh = ReadFile(directory + "/mesh.msh");
#ifdef GMSH_MESH_CACHE
  if (run.exit_status == 0) {
    // Written aside and renamed, so that a test running beside this one
    // never reads half of it.
    std::filesystem::create_directories(GMSH_MESH_CACHE);
    const std::string aside = kept + "." + std::to_string(getpid());
    WriteFile(aside, mesh);
    std::filesystem::rename(aside, kept);
  }
#endif
  return ReadMsh22(mesh);
}

SolverModel ReadMsh22(const std::string& text) {
  std::istringstream in(text);
  SolverModel model;
  std::unordered_map<long, std::int32_t> node_index;
  std::string word;
  while (in >> word) {
    if (word == "$Nodes") {
      long count = 0;
      in >> count;
      model.nodes.reserve(static_cast<std::size_t>(count));
      for (long k = 0; k < count; ++k) {
        long tag = 0;
        double x = 0, y = 0, z = 0;
        in >> tag >> x >> y >> z;
        node_index[tag] = static_cast<std::int32_t>(model.nodes.size());
        model.nodes.push_back({x, y});
      }
    } else if (word == "$Elements") {
      long count = 0;
      in >> count;
      for (long k = 0; k < count; ++k) {
        long tag = 0;
        int type = 0, tag_count = 0;
        in >> tag >> type >> tag_count;
        std::vector<long> tags(static_cast<std::size_t>(tag_count));
        for (long& t : tags) in >> t;
        std::string rest;
        std::getline(in, rest);
        if (type != 2 && type != 3) continue;
        std::istringstream nodes(rest);
        PlaneElement element;
        element.node_count = type == 2 ? 3 : 4;
        for (int n = 0; n < element.node_count; ++n) {
          long node = 0;
          nodes >> node;
          element.nodes[n] = node_index.at(node);
        }
        element.region = static_cast<std::int32_t>(tags.at(0) - 1);
        model.elements.push_back(element);
      }
    }
  }
  EXPECT_FALSE(model.elements.empty()) << "no triangles or quadrilaterals in the mesh";
  return model;
}

}  // namespace sheet::testing
