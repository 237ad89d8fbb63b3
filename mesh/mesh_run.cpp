#include "mesh/mesh_run.h"

#include <cctype>

#include <optional>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/format_number.h"
#include "common/program_options.h"
#include "common/replacing_output.h"
#include "formats/file_names.h"
#include "mesh/conversion_summary.h"
#include "mesh/mesh_conversion.h"
#include "mesh/starting_sheet.h"

namespace sheet {
namespace {

// The three header lines of Model.msh for a mesh converted from `mesh_name`.
void ModelMshHeader(const std::string& mesh_name, const std::string& format, double scale,
                    std::string (&header)[3]) {
  const std::size_t slash = mesh_name.find_last_of("/\\");
  header[0] = "Gmsh mesh " + (slash == std::string::npos ? mesh_name : mesh_name.substr(slash + 1));
  header[1] = "converted by sheetmesh from " + format;
  if (scale == 1.0) {
    header[2] = "coordinates as in the Gmsh mesh";
  } else {
    header[2] = "coordinates scaled by " + Shortest(scale);
  }
}

bool NamesAGeometry(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ending = name.substr(name.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".geo";
}

}  // namespace

std::string RunMeshConversion(const MeshOptions& options, bool verbose) {
  GmshConversion conversion(GmshSource{options.mesh, {}, InputSource::kUnknownSize}, options.scale,
                            verbose);
  try {
    conversion.Check();
  } catch (const RunFailure& failure) {
    // A geometry read as a mesh fails at its first line; say what to do
    // instead. A geometry that cannot be opened keeps that failure.
    if (!NamesAGeometry(options.mesh) || failure.reason().line == 0) throw;
    FatalExit({options.mesh, 0, 0,
               "a Gmsh geometry, not a mesh: mesh it with Gmsh first (gmsh -2 " + options.mesh +
                   " writes the .msh file beside it) and give sheetmesh that .msh file"});
  }
  std::string header[3];
  ModelMshHeader(options.mesh, DescribeGmshFormat(conversion.report().format), options.scale,
                 header);
  ReplacingOutput output(options.output);
  conversion.Write(output.out(), header);
  // An Ana.csv that is there is left alone: looked for once the mesh is
  // through, and again by the rename that puts the new one in place.
  std::optional<ReplacingOutput> sheet;
  std::string sheet_line;
  bool sheet_kept = options.sheet && FileExists(kAnalysisSheetName);
  if (options.sheet && !sheet_kept) {
    sheet.emplace(kAnalysisSheetName, ReplacingOutput::Existing::kept);
    const StartingSheetCounts counts =
        WriteStartingSheet(sheet->out(), conversion.report(), header[0], options.mesh);
    sheet_line = "wrote " + std::string(kAnalysisSheetName) +
                 " to fill in: " + std::to_string(counts.rows) + " region rows, " +
                 std::to_string(counts.coils) + " COIL and " + std::to_string(counts.magnets) +
                 " PMAG";
  }
  // Neither is put in place unless both are complete.
  output.Complete();
  if (sheet) sheet->Complete();
  output.Commit();
  if (sheet) {
    sheet->Commit();
    if (sheet->kept_existing()) {
      sheet_kept = true;
      sheet_line.clear();
    }
  }
  if (sheet_kept) {
    PrintProgramLine("sheetmesh", std::string(kAnalysisSheetName) + " exists: left as it is");
  }
  return DescribeConversion(conversion.report(), options.mesh, options.output, sheet_line);
}

}  // namespace sheet
