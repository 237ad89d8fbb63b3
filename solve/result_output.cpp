/*
 * Writes one solve's five result files through ReplacingOutput objects: the node values first,
 * then the element field, centroid and volume files in one pass over the elements, then the
 * summary table. Every output is completed before any of them is committed.
 */
#include "solve/result_output.h"

#include <cstdint>

#include "common/replacing_output.h"
#include "formats/file_names.h"
#include "formats/result_records.h"
#include "solve/summary_table.h"

namespace sheet {

void WriteResultFiles(const SolverModel& model, const SolveResult& result,
                      const SolveSummary& summary, const std::string& folder) {
  ReplacingOutput nodes(folder + kNodeResultFileName);
  ReplacingOutput elements(folder + kElementResultFileName);
  ReplacingOutput centres(folder + kElementCentreFileName);
  ReplacingOutput volumes(folder + kElementVolumeFileName);
  ReplacingOutput table(folder + kSummaryFileName);

  for (std::size_t node = 0; node < result.potential.size(); ++node) {
    // An axisymmetric model writes each node's flux function in place of its potential. A planar
    // model writes the potential as solved.
    const double value =
        model.axisymmetric ? FluxFunction(model, result, node) : result.potential[node];
    // Record numbers count positions from 1, so node index 0 is written as record 1.
    WriteNodeResult(nodes.out(), {static_cast<std::int32_t>(node + 1), value});
  }
  WriteNodeResult(nodes.out(), {kEndMarker, 0.0});

  for (std::size_t e = 0; e < result.element_b.size(); ++e) {
    const auto position = static_cast<std::int32_t>(e + 1);
    const auto [bx, by] = result.element_b[e];
    const auto [cx, cy] = result.centroid[e];
    WriteElementResult(elements.out(), {position, {bx, by, 0.0}});
    WriteElementCentre(centres.out(), {position, {cx, cy, 0.0}});
    WriteElementVolume(volumes.out(), {position, result.volume[e]});
  }
  // Only the element field file gets an end marker here. The centre and volume files get none.
  WriteElementResult(elements.out(), {kEndMarker, {0.0, 0.0, 0.0}});
  WriteSummaryTable(table.out(), summary, model.axisymmetric);

  // None is replaced unless each can be.
  ReplacingOutput* const outputs[] = {&nodes, &elements, &centres, &volumes, &table};
  // The Complete loop runs over all five outputs before the first Commit is reached.
  for (ReplacingOutput* output : outputs) output->Complete();
  for (ReplacingOutput* output : outputs) output->Commit();
}

}  // namespace sheet
