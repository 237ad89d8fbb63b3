/*
 * Writes the solve summary as CSV. It starts with a header chosen by symmetry, then has a row for
 * each region and each group, then the total. Optional winding and machine-torque tables, the
 * applied conditions and a sector line follow. Every number goes through Shortest with −0 folded
 * to 0, every line ends in CR LF, and each row is built whole before a single Write.
 */
#include "solve/summary_table.h"

#include <numbers>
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
  std::string line = row.label;
  line += ',';
  line += row.kind;
  line += ',';
  // A material of 0 leaves the field empty. The loop's leading comma still closes it, so the
  // column count stays fixed.
  if (row.material != 0) line += std::to_string(row.material);
  for (const double value : {row.area, row.ampere_turns, row.energy, row.coenergy, row.mean_b,
                             row.max_b, row.flux_per_turn, row.force_x, row.force_y, row.torque}) {
    line += ',';
    // -0 would read as a sign where there is no value.
    line += Shortest(value == 0 ? 0.0 : value);
  }
  line += "\r\n";
  out.Write(line);
}

// -0 would read as a sign where there is no value.
std::string Value(double value) { return Shortest(value == 0 ? 0.0 : value); }

void WriteMachineTable(OutputFile& out, const SolveSummary& summary, bool axisymmetric) {
  // Each extra table starts with "\r\n", which leaves a blank line between tables.
  if (!summary.windings.empty()) {
    out.Write(axisymmetric ? "\r\nwinding,current (A),flux linkage (Wb),inductance (H)\r\n"
                           : "\r\nwinding,current (A),flux linkage (Wb/m),inductance (H/m)\r\n");
    for (const WindingSummary& winding : summary.windings) {
      std::string row = winding.name;
      row.append(",").append(Value(winding.current));
      row.append(",").append(Value(winding.flux_linkage));
      // A winding without an inductance gets an empty field, so the row keeps four fields.
      row.append(",").append(winding.has_inductance ? Value(winding.inductance) : std::string());
      out.Write(row.append("\r\n"));
    }
  }
  if (summary.has_machine_torque) {
    const MachineTorque& torque = summary.machine;
    out.Write(
        "\r\nmoving part,angle (deg),torque by the band (N m/m),torque by virtual work (N m/m),"
        "torque on the rest by virtual work (N m/m)\r\n");
    std::string row = "moving";
    // The angle is held in radians; for example, π/6 becomes 30 deg.
    for (const double value : {torque.angle * 180 / std::numbers::pi, torque.band,
                               torque.virtual_work, torque.rest_virtual_work}) {
      row.append(",").append(Value(value));
    }
    out.Write(row.append("\r\n"));
  }
}

}  // namespace

void WriteSummaryTable(OutputFile& out, const SolveSummary& summary, bool axisymmetric) {
  out.Write(axisymmetric ? kAxisymmetricHeader : kPlanarHeader);
  for (const RegionSummary& row : summary.regions) WriteRow(out, row);
  for (const RegionSummary& row : summary.groups) WriteRow(out, row);
  WriteRow(out, summary.total);
  WriteMachineTable(out, summary, axisymmetric);
  // The sector line is written only after a non-empty conditions table.
  if (summary.conditions.empty()) return;
  out.Write("\r\ncurve,condition,values,nodes\r\n");
  for (const AppliedCondition& condition : summary.conditions) {
    out.Write(condition.curve + "," + std::string(ConditionWord(condition.condition)) + "," +
              condition.values + "," + std::to_string(condition.nodes) + "\r\n");
  }
  if (summary.sectors > 0) out.Write(SectorLine(summary) + "\r\n");
}

std::string SectorLine(const SolveSummary& summary) {
  const std::string count = std::to_string(summary.sectors);
  // The line ends in a comma. With 4 sectors of π/2 it reads "whole,4 sectors of 90 deg,…".
  return "whole," + count + " sectors of " +
         Significant(summary.sector_angle * 180 / std::numbers::pi, 9) +
         " deg,energy coenergy torque and a winding's flux linkage are " + count +
         " times the model's; the net force is 0,";
}

}  // namespace sheet
