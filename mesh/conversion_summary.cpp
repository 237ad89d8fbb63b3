/*
 * Builds the text of the verbose conversion report from a ConversionReport. It writes a header
 * line with the file names, the format and the counts, then one padded table row per region and
 * lines on what was dropped and turned round. Notes on how the region numbers were chosen and the
 * caller's optional line follow, then a separate warning line for each hole and each separate
 * part. The helpers above DescribeConversion pad columns, choose singular or plural nouns and
 * format node places, and none of them keeps state.
 */
#include "mesh/conversion_summary.h"

#include <cstdint>
#include <cstdio>

#include "common/format_number.h"

namespace sheet {
namespace {

// Text at or over the width comes back unchanged, so a long value pushes the later columns right
// instead of being cut.
std::string RightAligned(const std::string& text, std::size_t width) {
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

std::string LeftAligned(const std::string& text, std::size_t width) {
  return text + std::string(text.size() < width ? width - text.size() : 0, ' ');
}

std::string Plural(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1, 2, 5": the region numbers, the first ten of them.
std::string ListRegions(const ConversionReport& report) {
  std::string list;
  int listed = 0;
  for (const auto& [region, summary] : report.regions) {
    // The eleventh region ends the list, so regions 1 to 12 give "1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
    // ...".
    if (listed == 10) return list + ", ...";
    if (listed++ > 0) list += ", ";
    list += std::to_string(region);
  }
  return list;
}

// "node 57 at (12.5, -3) mm".
std::string Place(const BoundaryPlace& place) {
  return "node " + std::to_string(place.node) + " at (" + Shortest(place.x) + ", " +
         Shortest(place.y) + ") mm";
}

}  // namespace

std::string DescribeConversion(const ConversionReport& report, const std::string& mesh_name,
                               const std::string& output_name, const std::string& sheet_line) {
  std::string text = "wrote " + output_name + " from " + mesh_name + " (" +
                     DescribeGmshFormat(report.format) +
                     "): " + Plural(report.elements, "element", "elements") + ", " +
                     Plural(report.nodes, "node", "nodes");
  text += "\n  region  triangles  quadrilaterals  area                     name";
  for (const auto& [region, summary] : report.regions) {
    text += "\n  " + RightAligned(std::to_string(region), 6) + "  " +
            RightAligned(std::to_string(summary.triangles), 9) + "  " +
            RightAligned(std::to_string(summary.quadrilaterals), 14) + "  " +
            LeftAligned(Shortest(summary.area), 23);
    const auto name = report.names.find(region);
    if (!report.regions_are_surfaces && name != report.names.end()) {
      text += "  \"" + name->second + "\"";
    }
    while (text.back() == ' ') text.pop_back();
  }
  const std::uint64_t unused = report.gmsh_nodes - report.nodes;
  text += "\n  dropped: " + Plural(report.dropped_elements, "point or line", "points and lines") +
          "; " + Plural(unused, "node", "nodes") + " of no triangle or quadrilateral";
  if (report.turned > 0) {
    text +=
        "\n  turned round: " + Plural(report.turned, "clockwise element", "clockwise elements") +
        ", now counter-clockwise";
  }
  if (report.regions_are_surfaces) {
    text += "\n  note: no physical surface groups: the region numbers are the surfaces' own tags";
  }
  const std::size_t count = report.regions.size();
  // Only the two ends are checked: with the keys in increasing order and each once, a smallest of
  // 1 and a largest equal to the count leave no gap. For regions {1, 2, 4}, the largest is 4, not
  // 3, so the warning says Ana.csv needs 4 region rows.
  const bool one_to_count = !report.regions.empty() && report.regions.begin()->first == 1 &&
                            report.regions.rbegin()->first == static_cast<std::int64_t>(count);
  if (!one_to_count) {
    text += "\n  warning: the region numbers are " + ListRegions(report) + ", not 1 to " +
            std::to_string(count) +
            ": element region k takes the k-th region row of Ana.csv, so Ana.csv needs " +
            std::to_string(report.regions.rbegin()->first) + " region rows";
  }
  // This line sits after the notes on region numbers and before the per-hole and per-part
  // warnings.
  if (!sheet_line.empty()) text += "\n  " + sheet_line;
  // Lines of their own, as sheetsolve would refuse the mesh.
  for (const BoundaryPlace& hole : report.holes) {
    text += "\nsheetmesh: warning: the mesh has a hole: its edge passes through " + Place(hole) +
            "; a surface without a physical group? (sheetsolve refuses a mesh with a hole)";
  }
  for (const BoundaryPlace& part : report.separate_parts) {
    text +=
        "\nsheetmesh: warning: the mesh has a part apart from the rest: its outline passes "
        "through " +
        Place(part) +
        "; surfaces that do not share their curves? (sheetsolve refuses a mesh with a loop "
        "of boundary edges besides its outline)";
  }
  // The text ends without a final line end, so the caller adds its own.
  return text;
}

}  // namespace sheet
