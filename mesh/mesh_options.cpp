/*
 * Builds sheetmesh's table of options, in which the scale, the -o name, the --sheet flag and the
 * one mesh operand each fill a MeshOptions through lambdas that capture it by reference, so
 * `options` must outlive the returned description while the arguments are taken. Once all
 * arguments are in, the check step refuses a missing mesh and an -o name that would collide with a
 * file this run writes itself. BoundaryFileName derives the name of the boundary file from the
 * output's name.
 */
#include "mesh/mesh_options.h"

#include <cctype>

#include "common/option_values.h"
#include "formats/file_names.h"

namespace sheet {
namespace {

constexpr const char* kAbout =
    "Reads the Gmsh mesh MESH.msh (MSH 4.1 or 2.2, ASCII or binary) and writes its\n"
    "triangles and quadrilaterals to Model.msh in the working directory: the nodes\n"
    "they use, numbered in increasing Gmsh tag order, and each element\n"
    "counter-clockwise, with the tag of its physical surface group as its region.\n"
    "Model.msh is replaced only when the whole mesh has been converted. With\n"
    "--sheet it also writes a starting Ana.csv, a region row per physical surface\n"
    "group, when the working directory has none (else it leaves Ana.csv as it is\n"
    "and says so); the two are written together or not at all.\n"
    "A mesh with physical curves or $Periodic curves gets Model.bnd beside Model.msh\n"
    "(the -o file's name with .bnd): the curves' edges and the periodic node pairs;\n"
    "with --sheet, a starting Bnd.csv too, a row per physical curve, unless there is\n"
    "one.\n"
    "Exit status 0 when Model.msh is written, 1 at the first failure, 2 for a usage\n"
    "error.\n";

ArgumentError TakeScale(const std::string& text, MeshOptions& options) {
  double scale = 0.0;
  // Written as !(scale > 0.0) so that zero, negative numbers and any NaN are all refused.
  if (!ParseFiniteReal(text, scale) || !(scale > 0.0)) {
    return "--scale takes a finite positive number, not \"" + text + "\"";
  }
  options.scale = scale;
  return std::nullopt;
}

// The name's last characters are lowered before each comparison, so "MODEL.BND" matches as
// "Model.bnd" does, as long as the extension itself is lower-case.
bool EndsWithBoundaryExtension(const std::string& name) {
  const std::string extension = kBoundaryFileExtension;
  if (name.size() < extension.size()) return false;
  for (std::size_t k = 0; k < extension.size(); ++k) {
    const char c = name[name.size() - extension.size() + k];
    if (std::tolower(static_cast<unsigned char>(c)) != extension[k]) return false;
  }
  return true;
}

}  // namespace

std::string BoundaryFileName(const std::string& output) {
  const std::size_t slash = output.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = output.find_last_of('.');
  // Only a dot after the last slash counts as the extension's: "out/Model.msh" gives "out/Model"
  // plus the extension, while in "dir.v1/Model" the dot lies before the base, so the extension is
  // added to the whole name.
  const std::size_t stem_end = dot != std::string::npos && dot > base ? dot : output.size();
  return output.substr(0, stem_end) + kBoundaryFileExtension;
}

ProgramDescription MeshProgram(MeshOptions& options) {
  return {
      .name = "sheetmesh",
      .about = kAbout,
      .options =
          {
              {"--scale", "FACTOR",
               "multiply the coordinates by FACTOR (Model.msh holds millimetres: a mesh drawn in "
               "metres needs --scale 1000)",
               "a factor",
               [&options](const std::string& text) { return TakeScale(text, options); }},
              {"-o", "FILE", "write FILE instead of Model.msh", "a file name",
               [&options](const std::string& name) -> ArgumentError {
                 options.output = name;
                 return std::nullopt;
               }},
              {"--sheet",
               "",
               "also write a starting Ana.csv in the working directory, unless there is one: a "
               "region row per physical surface group, its kind the group's name or COIL or PMAG "
               "as the name says, for you to fill in; and Bnd.csv the same way, a row per "
               "physical curve",
               {},
               SetsFlag(options.sheet)},
          },
      .operands = "MESH.msh",
      .take_operand = [&options](const std::string& name) -> ArgumentError {
        // A second operand is refused rather than replacing the first, since the mesh is taken
        // once.
        if (!options.mesh.empty()) {
          return "one Gmsh mesh only, not both " + options.mesh + " and " + name;
        }
        if (name.empty()) return "the Gmsh mesh's file name is empty";
        options.mesh = name;
        return std::nullopt;
      },
      .check = [&options]() -> ArgumentError {
        if (options.mesh.empty()) return "missing the Gmsh mesh file";
        // With --sheet, an -o equal to Ana.csv or Bnd.csv would have Model.msh and the sheet
        // written to one file.
        for (const char* sheet : {kAnalysisSheetName, kBoundarySheetName}) {
          if (options.sheet && options.output == sheet) {
            return std::string("-o ") + sheet + " with --sheet, which writes " + sheet;
          }
        }
        // BoundaryFileName("x.bnd") gives "x.bnd" itself, so the mesh and its boundary file would
        // be the same file.
        if (EndsWithBoundaryExtension(options.output)) {
          return "-o " + options.output + ": a name ending in " + kBoundaryFileExtension +
                 " is that of the boundary file beside the mesh";
        }
        return std::nullopt;
      },
      .verbose_help =
          "say on standard error where a failure is, or list the regions and any holes in the mesh",
  };
}

}  // namespace sheet
