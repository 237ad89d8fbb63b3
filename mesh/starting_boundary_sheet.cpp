/*
 * Writes the starting boundary sheet in one piece. Each boundary curve of the report becomes a
 * row: "periodic" with its partner's name when PeriodicPartner finds a partner that is also among
 * the report's boundary curves, else "zero".
 */
#include "mesh/starting_boundary_sheet.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace sheet {
namespace {

// The one other physical curve that the curve entities of `curve` are all
// periodic with, or 0 when there is none such.
std::int64_t PeriodicPartner(const ConversionReport& report, std::int64_t curve) {
  // The groups of every curve entity that some entity of `curve` is paired with, on either side of
  // a pair.
  std::set<std::int64_t> partners;
  bool all_periodic = true;
  bool any = false;
  for (const auto& [entity, groups] : report.curve_groups) {
    if (std::find(groups.begin(), groups.end(), curve) == groups.end()) continue;
    any = true;
    bool periodic = false;
    for (const PeriodicCurvePair& pair : report.boundary.periodic) {
      std::int64_t other = 0;
      if (pair.slave_curve == entity) other = pair.master_curve;
      if (pair.master_curve == entity) other = pair.slave_curve;
      if (other == 0) continue;
      periodic = true;
      const auto found = report.curve_groups.find(other);
      if (found == report.curve_groups.end()) return 0;  // a partner in no physical curve
      partners.insert(found->second.begin(), found->second.end());
    }
    all_periodic = all_periodic && periodic;
  }
  // Suppose entities 11 and 12 belong to group 5 and are paired with 21 and 22, which are both in
  // group 6 only; the result is 6. An entity of group 5 in no pair, a partner in both groups 6 and
  // 7, or a partner in group 5 itself gives 0.
  if (!any || !all_periodic || partners.size() != 1 || *partners.begin() == curve) return 0;
  return *partners.begin();
}

}  // namespace

BoundarySheetCounts WriteStartingBoundarySheet(OutputFile& out, const ConversionReport& report) {
  BoundarySheetCounts counts;
  std::string text = "Curve,Condition,Values\r\n";
  for (const BoundaryCurve& curve : report.boundary.curves) {
    ++counts.rows;
    text += curve.name;
    const std::int64_t partner = PeriodicPartner(report, curve.tag);
    const auto named =
        std::find_if(report.boundary.curves.begin(), report.boundary.curves.end(),
                     [partner](const BoundaryCurve& other) { return other.tag == partner; });
    // A partner that is not among the boundary curves has no name to write, so the row falls back
    // to zero.
    if (partner != 0 && named != report.boundary.curves.end()) {
      text += ",periodic," + named->name + "\r\n";
      ++counts.periodic;
    } else {
      text += ",zero\r\n";
    }
  }
  out.Write(text);
  return counts;
}

}  // namespace sheet
