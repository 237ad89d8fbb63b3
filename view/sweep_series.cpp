/*
 * Writes one Model.vtu for each sweep point and then the .pvd collection that lists them. Every
 * point's folder is checked before any file is written, the region table and the motion are read
 * once, and the one MeshMotion is turned to each point's angle just before that point's file is
 * written. The collection text is built in memory and committed last.
 */
#include "view/sweep_series.h"

#include "common/format_number.h"
#include "common/replacing_output.h"
#include "formats/file_names.h"
#include "view/model_vtu.h"
#include "view/region_kinds.h"
#include "view/result_files.h"
#include "view/sweep_point.h"

namespace sheet {

std::string RunSweepSeries() {
  const SweepAngles sweep = ReadSweepAngles();
  // Checking every folder first makes a missing one fail before any point's file is replaced.
  for (std::size_t k = 1; k <= sweep.angles.size(); ++k) RequireSweepPointFolder(k);
  const RegionTable regions = ReadRegionTable();
  MeshMotion motion = PlanSweepMotion();

  std::string collection =
      "<?xml version=\"1.0\"?>\n"
      "<VTKFile type=\"Collection\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
      "  <Collection>\n";
  for (std::size_t k = 1; k <= sweep.angles.size(); ++k) {
    const double angle = sweep.angles[k - 1];
    // The motion is shared across points: point holds a pointer to it, so Turn must come before
    // this point's file is written.
    motion.Turn(angle);
    const SweepPointView point{k, angle, SweepPointFolder(k), &motion};
    std::string summary;
    WriteModelVtu(regions, ResultsPresent(point.folder), &point, summary)->Commit();
    // angle == 0 ? 0.0 : angle turns -0.0 into 0.0 so no timestep reads as negative zero; with an
    // angle that never varies, point k's time is k.
    const double time = sweep.varies ? (angle == 0 ? 0.0 : angle) : static_cast<double>(k);
    collection += "    <DataSet timestep=\"" + Shortest(time) + "\" part=\"0\" file=\"" +
                  point.folder + kVtuFileName + "\"/>\n";
  }
  collection += "  </Collection>\n</VTKFile>\n";
  // Reached only once every point's file was committed, so a failure at any point leaves the
  // collection file untouched.
  ReplacingOutput out(kSweepSeriesName);
  out.out().Write(collection);
  out.Complete();
  out.Commit();
  const std::size_t count = sweep.angles.size();
  // A single point is worded "1 point", any other count "N points".
  return std::string("wrote ") + kSweepSeriesName + " with " + std::to_string(count) +
         (count == 1 ? " point" : " points") + " (" + kSweepFieldsFolder + "/NNNN/" + kVtuFileName +
         ", " +
         (sweep.varies ? "the time is the angle in degrees" : "the time is the point's number") +
         ")";
}

}  // namespace sheet
