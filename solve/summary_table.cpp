#include "solve/summary_table.h"

#include <string>

#include "solve/message_numbers.h"

namespace sheet {
namespace {

constexpr const char* kPlanarHeader =
    "region,kind,material,area (m2),ampere-turns (A),energy (J/m),coenergy (J/m),mean |B| (T),"
    "max |B| (T),flux per turn (Wb/m),force x (N/m),force y (N/m),torque (N m/m)\r\n";
constexpr const char* kAxisymmetricHeader =
    "region,kind,material,area (m2),ampere-turns (A),energy (J),coenergy (J),mean |B| (T),"
    "max |B| (T),flux per turn (Wb),force r (N),force z (N),torque (N m)\r\n";

void WriteRow(OutputFile& out, const RegionSummary& row) {
  std::string line = row.label + "," + row.kind + ",";
  if (row.material != 0) line += std::to_string(row.material);
  for (const double value : {row.area, row.ampere_turns, row.energy, row.coenergy, row.mean_b,
                             row.max_b, row.flux_per_turn, row.force_x, row.force_y, row.torque}) {
    // -0 would read as a sign where there is no value.
    line += "," + Shortest(value == 0 ? 0.0 : value);
  }
  line += "\r\n";
  out.Write(line);
}

}  // namespace

void WriteSummaryTable(OutputFile& out, const SolveSummary& summary, bool axisymmetric) {
  out.Write(axisymmetric ? kAxisymmetricHeader : kPlanarHeader);
  for (const RegionSummary& row : summary.regions) WriteRow(out, row);
  for (const RegionSummary& row : summary.groups) WriteRow(out, row);
  WriteRow(out, summary.total);
}

}  // namespace sheet
