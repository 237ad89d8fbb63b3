#include "mesh/mesh_options.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace sheet {

std::optional<std::string> ParseMeshOptions(const std::vector<std::string>& arguments,
                                            MeshOptions& options) {
  bool have_mesh = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool has_value = i + 1 < arguments.size();
    if (argument == "--scale") {
      if (!has_value) return "--scale needs a factor";
      const std::string& text = arguments[++i];
      double scale = 0.0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
      if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
          !std::isfinite(scale) || !(scale > 0.0)) {
        return "--scale takes a finite positive number, not \"" + text + "\"";
      }
      options.scale = scale;
    } else if (argument == "-o") {
      if (!has_value || arguments[i + 1].empty()) return "-o needs a file name";
      options.output = arguments[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else if (have_mesh) {
      return "one Gmsh mesh only, not both " + options.mesh + " and " + argument;
    } else if (argument.empty()) {
      return "the Gmsh mesh's file name is empty";
    } else {
      options.mesh = argument;
      have_mesh = true;
    }
  }
  if (!have_mesh) return "missing the Gmsh mesh file";
  return std::nullopt;
}

}  // namespace sheet
