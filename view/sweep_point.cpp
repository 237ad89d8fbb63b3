/*
 * Reads what a sweep point needs before it is shown: each point's angle from the sweep results
 * table, checks on a point number and its folder, and the moving regions and band of the machine
 * sheet. ReadSweepAngles and PlanSweepMotion are each read once per run, and SweepPointFolder
 * gives the folder that the result readers put before each file name.
 */
#include "view/sweep_point.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/text_source.h"
#include "formats/file_names.h"
#include "formats/machine_sheet.h"
#include "formats/sweep_results.h"
#include "view/late_usage_error.h"

namespace sheet {

SweepAngles ReadSweepAngles() {
  const SweepResults table = ReadSweepResultsFile(kSweepResultsName);
  SweepAngles read;
  const auto angle = table.Find("angle");
  for (const SweepResultsRow& row : table.rows) {
    // Without an angle column every point's angle is 0; with one, a NaN value stops the run at
    // that row and column.
    const double value = angle ? row.values[*angle] : 0.0;
    if (std::isnan(value)) {
      FatalExit({table.file, row.line, table.columns[*angle].column,
                 "the point has no angle: expected the rotor's angle in degrees"});
    }
    read.angles.push_back(value);
  }
  // Without the column varies stays false, so a series then times its points by number.
  read.varies = angle && table.Varies(*angle);
  return read;
}

void RequireSweepPointInRange(std::size_t number, const SweepAngles& sweep) {
  // Points count from 1: with 3 points, 0 and 4 are refused, and 4's message says "has points 1 to
  // 3".
  if (number >= 1 && number <= sweep.angles.size()) return;
  const std::size_t count = sweep.angles.size();
  throw LateUsageError("--sweep-point " + std::to_string(number) + ": " + kSweepResultsName +
                       (count == 1 ? std::string(" has one point, 1")
                                   : " has points 1 to " + std::to_string(count)));
}

std::string SweepPointFolder(std::size_t number) {
  char name[32];
  // %04zu pads to at least four digits: point 3 gives 0003, point 12345 keeps all five.
  std::snprintf(name, sizeof name, "%04zu", number);
  return std::string(kSweepFieldsFolder) + "/" + name + "/";
}

void RequireSweepPointFolder(std::size_t number) {
  std::string folder = SweepPointFolder(number);
  // The trailing separator is dropped so the folder itself is what gets tested and named in the
  // failure.
  folder.pop_back();
  // With the error_code overload a failed test gives false instead of throwing.
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return;
  FatalExit({folder, 0, 0,
             "there is no such folder: sheetsolve --sweep TABLE --fields writes each point's "
             "result files there"});
}

MeshMotion PlanSweepMotion() {
  // Without Machine.csv nothing moves: an empty list of moving regions and band 0.
  if (!FileExists(kMachineSheetName)) return MeshMotion({}, 0);
  const MachineSheet machine = ReadMachineSheet(TextSource::File(kMachineSheetName));
  std::vector<std::int32_t> moving;
  for (const PlacedRegion& region : machine.moving) moving.push_back(region.number);
  // 0 is passed as the band when the machine sheet has none.
  return MeshMotion(moving, machine.has_band ? machine.band.number : 0);
}

}  // namespace sheet
