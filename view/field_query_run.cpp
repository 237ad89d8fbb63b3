#include "view/field_query_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/format_number.h"
#include "common/output_file.h"
#include "formats/file_names.h"
#include "view/mesh_pass.h"
#include "view/point_locator.h"
#include "view/result_files.h"

namespace sheet {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
constexpr int kStandardOutput = 1;

void RequireResults() {
  if (ResultsPresent()) return;
  FatalExit({"", 0, 0,
             std::string("--probe and --line need the solver's result files (") +
                 kNodeResultFileName + ", " + kElementResultFileName + ", " +
                 kElementCentreFileName + ", " + kElementVolumeFileName +
                 "); there are none in the working directory"});
}

// The located points, from one pass over Model.msh with the node table held
// for that pass only.
std::vector<LocatedPoint> LocatePoints(const FieldQuery& query, MeshCounts& counts) {
  MeshPass mesh;
  counts = mesh.counts();
  std::vector<MeshNode> nodes;
  // Room as the counts line claims, up to a bound: a count that the node
  // block does not hold must not take memory before it has been read.
  nodes.reserve(static_cast<std::size_t>(std::min<std::int64_t>(mesh.node_count(), 1 << 20)));
  mesh.ForEachNode([&](std::int64_t, const MeshNode& node) { nodes.push_back(node); });
  PointLocator locator(query.points);
  mesh.ForEachElement(
      [&](std::int64_t j, const MeshElement& element) { locator.Take(j, element, nodes); });
  return locator.located();
}

}  // namespace

std::string RunFieldQuery(const FieldQuery& query) {
  RequireResults();
  MeshCounts counts;
  const std::vector<LocatedPoint> located = LocatePoints(query, counts);

  // The results of the points' elements and nodes: every record is read and
  // checked as for Model.vtu; where a number comes twice the last one counts.
  std::unordered_map<std::int64_t, ElementResultRecord> elements;
  std::unordered_map<std::int64_t, double> node_values;
  for (const LocatedPoint& point : located) {
    if (point.element < 0) continue;
    ElementResultRecord none;
    std::fill(std::begin(none.vector), std::end(none.vector), kNoValue);
    elements.emplace(point.element, none);
    for (int k = 0; k < point.node_count; ++k) node_values.emplace(point.nodes[k] - 1, kNoValue);
  }
  ReadResults(
      counts,
      [&](std::uint64_t i, double value) {
        const auto found = node_values.find(static_cast<std::int64_t>(i));
        if (found != node_values.end()) found->second = value;
      },
      [&](std::uint64_t j, const ElementResultRecord& element, double) {
        const auto found = elements.find(static_cast<std::int64_t>(j));
        if (found != elements.end()) found->second = element;
      });

  std::string text;
  if (query.header) text = std::string(kFieldQueryHeader) + "\n";
  std::int64_t outside = 0;
  for (std::size_t k = 0; k < located.size(); ++k) {
    const QueryPoint& at = query.points[k];
    const LocatedPoint& point = located[k];
    text += Shortest(at.x);
    text += ',';
    text += Shortest(at.y);
    if (point.element < 0) {
      text += ",,,,,\n";
      ++outside;
      continue;
    }
    const ElementResultRecord& element = elements.at(point.element);
    double potential = 0.0;
    for (int n = 0; n < point.node_count; ++n) {
      potential += point.weights[n] * node_values.at(point.nodes[n] - 1);
    }
    text += ',' + std::to_string(point.element + 1) + ',';
    text += Shortest(element.vector[0]);
    text += ',';
    text += Shortest(element.vector[1]);
    text += ',';
    text += Shortest(ResultMagnitude(element));
    text += ',';
    text += Shortest(potential);
    text += '\n';
  }

  OutputFile out(kStandardOutput, "standard output");
  out.Write(text);
  out.Close();

  const auto count = static_cast<std::int64_t>(located.size());
  return "probed " + std::to_string(count) + (count == 1 ? " point" : " points") + ", " +
         std::to_string(outside) + " in no element";
}

}  // namespace sheet
