#include "tests/support/gmsh_solver_model.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {

SolverModel MeshWithGmsh(const std::string& directory, const std::string& geo_file,
                         const std::vector<GmshParameter>& parameters) {
  std::vector<std::string> arguments = {"-2",    geo_file, "-format",
                                        "msh22", "-o",     directory + "/mesh.msh"};
  for (const GmshParameter& parameter : parameters) {
    char value[32];
    const auto end = std::to_chars(value, value + sizeof value, parameter.value).ptr;
    arguments.insert(arguments.end(), {"-setnumber", parameter.name, std::string(value, end)});
  }
  const RunResult run = RunIn(directory, "gmsh", arguments);
  EXPECT_EQ(run.exit_status, 0) << run.standard_output << run.standard_error;
  return ReadMsh22(ReadFile(directory + "/mesh.msh"));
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
