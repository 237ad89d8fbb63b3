/*
 * Builds the whole of Model.bnd in one string and hands it to the output in a single Write. The
 * order is the title with the source, the curves block with each curve's edges, the periodic block
 * with each pair's map and node pairs, then "End". Integers are appended by Append and the six map
 * reals by AppendReal, both through std::to_chars into a stack buffer.
 */
#include "formats/model_boundary_writer.h"

#include <charconv>
#include <string>

namespace sheet {
namespace {

void Append(std::string& line, std::int64_t value) {
  // 24 bytes is room enough, since an int64 takes at most 20 characters with its sign, so to_chars
  // cannot run out and .ptr is the end of the digits.
  char digits[24];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendReal(std::string& line, double value) {
  // The shortest round-trip form of a double is at most 24 characters, e.g.
  // -1.2345678901234567e-308, so 32 bytes always suffice.
  char digits[32];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

bool IsBoundaryCurveName(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  for (const char c : name) {
    // Read as unsigned so that bytes 0x80 and up, such as UTF-8 characters, are not negative and
    // pass.
    const auto byte = static_cast<unsigned char>(c);
    if (c == ',' || c == ';' || c == '"' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

void WriteModelBoundary(OutputFile& out, const ModelBoundary& boundary) {
  std::string text = kBoundaryTitleStart;
  for (const char c : boundary.source) {
    const auto byte = static_cast<unsigned char>(c);
    // A control character in the source would break the title line, so it is written as '?'.
    text += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  text += "\r\nCurves,";
  Append(text, static_cast<std::int64_t>(boundary.curves.size()));
  text += "\r\n";
  for (const BoundaryCurve& curve : boundary.curves) {
    Append(text, curve.tag);
    text += ',';
    Append(text, static_cast<std::int64_t>(curve.edges.size()));
    // The name is the curve line's last field and is written unchecked; it must already pass
    // IsBoundaryCurveName.
    text += ',' + curve.name + "\r\n";
    for (const CurveEdge& edge : curve.edges) {
      Append(text, edge.from);
      text += ',';
      Append(text, edge.to);
      text += "\r\n";
    }
  }
  text += "Periodic,";
  Append(text, static_cast<std::int64_t>(boundary.periodic.size()));
  text += "\r\n";
  for (const PeriodicCurvePair& pair : boundary.periodic) {
    Append(text, static_cast<std::int64_t>(pair.nodes.size()));
    text += ',';
    Append(text, pair.slave_curve);
    text += ',';
    Append(text, pair.master_curve);
    const PeriodicMap& map = pair.map;
    // The map's six reals follow the two curve numbers in this order: a11, a12, a21, a22, t1, t2.
    for (const double value : {map.a11, map.a12, map.a21, map.a22, map.t1, map.t2}) {
      text += ',';
      AppendReal(text, value);
    }
    text += "\r\n";
    for (const PeriodicNodePair& nodes : pair.nodes) {
      Append(text, nodes.slave);
      text += ',';
      Append(text, nodes.master);
      text += "\r\n";
    }
  }
  text += "End\r\n";
  out.Write(text);
}

}  // namespace sheet
