#include "view/view_run.h"

#include <memory>
#include <optional>

#include "common/replacing_output.h"
#include "view/field_query_run.h"
#include "view/material_magnetism.h"
#include "view/model_vtu.h"
#include "view/region_kinds.h"
#include "view/result_files.h"
#include "view/sweep_point.h"
#include "view/sweep_series.h"

#if defined(SHEET_VIEW_PICTURES)
#include "view/curves_run.h"
#include "view/picture_run.h"
#endif

namespace sheet {

// A build without cairo draws nothing and needs no options.
std::string RunView([[maybe_unused]] const ViewOptions& options) {
#if defined(SHEET_VIEW_PICTURES)
  if (options.curves) return RunCurves(options);
#endif
  if (options.Querying()) return RunFieldQuery(options.query);
  if (options.series) return RunSweepSeries();
  RegionTable regions = ReadRegionTable();

  // At a point of a sweep: its angle, its folder and the turned mesh.
  std::optional<MeshMotion> motion;
  std::optional<SweepPointView> point;
  if (options.sweep_point > 0) {
    const SweepAngles sweep = ReadSweepAngles();
    RequireSweepPointInRange(options.sweep_point, sweep);
    RequireSweepPointFolder(options.sweep_point);
    motion.emplace(PlanSweepMotion());
    const double angle = sweep.angles[options.sweep_point - 1];
    motion->Turn(angle);
    point =
        SweepPointView{options.sweep_point, angle, SweepPointFolder(options.sweep_point), &*motion};
  }
  const SweepPointView* at = point ? &*point : nullptr;
  const bool results = ResultsPresent(at != nullptr ? at->folder : std::string());
#if defined(SHEET_VIEW_PICTURES)
  RequirePictureResults(options, results);
  // Prop.csv tells air from iron in the picture.
  if (options.picture) ReadMaterialMagnetism(regions);
#endif

  std::string summary;
  const std::unique_ptr<VtuFile> vtu = WriteModelVtu(regions, results, at, summary);
  std::optional<ReplacingOutput> picture;
#if defined(SHEET_VIEW_PICTURES)
  if (options.picture) {
    const std::string name =
        at != nullptr && !options.picture_named ? at->folder + "Model.png" : options.picture_name;
    picture.emplace(name);
    ViewOptions drawn = options;
    drawn.picture_name = name;
    const std::string described = WritePicture(drawn, regions, results, picture->out(), at);
    picture->Complete();
    summary += "; " + name + " (" + described + ")";
  }
#endif
  vtu->Commit();
  if (picture) picture->Commit();
  return summary;
}

}  // namespace sheet
