#include "mesh/mesh_run.h"

#include <cctype>

#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/format_number.h"
#include "common/program_options.h"
#include "common/replacing_output.h"
#include "formats/file_names.h"
#include "formats/model_boundary_writer.h"
#include "mesh/conversion_summary.h"
#include "mesh/mesh_conversion.h"
#include "mesh/starting_boundary_sheet.h"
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

std::string Counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The boundary file of an earlier mesh, where this mesh has none: held
// (it must not be in use) until Model.msh is in place, then removed.
class StaleFile {
 public:
  explicit StaleFile(std::string name) : name_(std::move(name)) {}
  ~StaleFile() {
    if (held_fd_ >= 0) CloseHeld();
  }
  StaleFile(const StaleFile&) = delete;
  StaleFile& operator=(const StaleFile&) = delete;

  void Hold() {
    const OpenResult held = TryHoldExisting(name_.c_str());
    if (held.error != OpenError::none && held.error != OpenError::not_found) {
      FatalExit({name_, 0, 0, "cannot remove: " + held.reason});
    }
    // Windows only checks that the file is free, and keeps no descriptor.
    there_ = held.error == OpenError::none;
    held_fd_ = held.fd;
  }
  void Remove() {
    if (!there_) return;
    if (held_fd_ >= 0) CloseHeld();
    RemoveFile(name_.c_str());
  }

 private:
  void CloseHeld();

  std::string name_;
  bool there_ = false;
  int held_fd_ = -1;
};

bool NamesAGeometry(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ending = name.substr(name.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".geo";
}

void StaleFile::CloseHeld() {
  ::close(held_fd_);
  held_fd_ = -1;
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
  const ConversionReport& report = conversion.report();
  std::vector<std::string> lines;  // for -v, after the table of regions

  // Model.bnd, or the removal of an old one: it belongs to the mesh that
  // Model.msh replaces.
  const std::string boundary_name = BoundaryFileName(options.output);
  std::optional<ReplacingOutput> boundary;
  StaleFile stale(boundary_name);
  if (report.has_boundary) {
    boundary.emplace(boundary_name);
    WriteModelBoundary(boundary->out(), report.boundary);
    lines.push_back(
        "wrote " + boundary_name + ": " +
        Counted(static_cast<std::int64_t>(report.boundary.curves.size()), "curve", "curves") +
        ", " +
        Counted(static_cast<std::int64_t>(report.boundary.periodic.size()), "periodic pair",
                "periodic pairs"));
  }
  // An Ana.csv that is there is left alone: looked for once the mesh is
  // through, and again by the rename that puts the new one in place.
  std::optional<ReplacingOutput> sheet;
  std::string sheet_line;
  bool sheet_kept = options.sheet && FileExists(kAnalysisSheetName);
  if (options.sheet && !sheet_kept) {
    sheet.emplace(kAnalysisSheetName, ReplacingOutput::Existing::kept);
    const StartingSheetCounts counts =
        WriteStartingSheet(sheet->out(), report, header[0], options.mesh);
    sheet_line = "wrote " + std::string(kAnalysisSheetName) +
                 " to fill in: " + std::to_string(counts.rows) + " region rows, " +
                 std::to_string(counts.coils) + " COIL and " + std::to_string(counts.magnets) +
                 " PMAG";
  }
  // Bnd.csv as Ana.csv, when there are curves to fill it with.
  const bool curves = !report.boundary.curves.empty();
  std::optional<ReplacingOutput> boundary_sheet;
  std::string boundary_sheet_line;
  bool boundary_sheet_kept = options.sheet && curves && FileExists(kBoundarySheetName);
  if (options.sheet && curves && !boundary_sheet_kept) {
    boundary_sheet.emplace(kBoundarySheetName, ReplacingOutput::Existing::kept);
    const BoundarySheetCounts counts = WriteStartingBoundarySheet(boundary_sheet->out(), report);
    boundary_sheet_line = "wrote " + std::string(kBoundarySheetName) +
                          " to fill in: " + Counted(counts.rows, "curve row", "curve rows") + ", " +
                          std::to_string(counts.periodic) + " of them periodic";
  }
  // None is put in place unless all are complete.
  output.Complete();
  if (boundary) boundary->Complete();
  if (!boundary) stale.Hold();
  if (sheet) sheet->Complete();
  if (boundary_sheet) boundary_sheet->Complete();
  output.Commit();
  if (boundary) boundary->Commit();
  stale.Remove();
  if (sheet) {
    sheet->Commit();
    if (sheet->kept_existing()) {
      sheet_kept = true;
      sheet_line.clear();
    }
  }
  if (boundary_sheet) {
    boundary_sheet->Commit();
    if (boundary_sheet->kept_existing()) {
      boundary_sheet_kept = true;
      boundary_sheet_line.clear();
    }
  }
  for (const auto& [kept, name] : {std::pair{sheet_kept, kAnalysisSheetName},
                                   std::pair{boundary_sheet_kept, kBoundarySheetName}}) {
    if (kept) PrintProgramLine("sheetmesh", std::string(name) + " exists: left as it is");
  }
  for (const std::string& line : {sheet_line, boundary_sheet_line}) {
    if (!line.empty()) lines.push_back(line);
  }
  std::string summary_lines;
  for (const std::string& line : lines) {
    summary_lines += (summary_lines.empty() ? "" : "\n  ") + line;
  }
  return DescribeConversion(report, options.mesh, options.output, summary_lines);
}

}  // namespace sheet
