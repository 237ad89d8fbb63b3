// The solver's four result files as sheetview reads them: with the record
// layouts, the bounds and the failures of sheetpost (formats/
// result_sections.h), and one check more, since each value goes to its place
// in the mesh: a node or element number must name one of Model.msh, from 1 to
// its count (sheetpost also lets the count + 1 and negative numbers through).
#pragma once

#include <cstdint>
#include <string>

#include "common/binary_reader.h"
#include "common/file_open.h"
#include "formats/file_names.h"
#include "formats/model_msh_reader.h"
#include "formats/result_records.h"
#include "formats/result_sections.h"

namespace sheet {

// The files are those of the working directory, or of `folder` (ending in
// its separator): a sweep's point's, Model_sweep/NNNN/.

// Whether results are there to show: any of the four files (all four are
// then needed).
bool ResultsPresent(const std::string& folder = {});

struct ResultCounts {
  std::int64_t nodes = 0;
  std::int64_t elements = 0;
};

[[noreturn]] void FailNotInMesh(const BinaryReader& file, std::int64_t record, const char* what,
                                std::int32_t number, std::int32_t count);

// Reads the node results, then the element results with their volumes:
// take_node(index, value) and take_element(index, element, volume), the
// index being the node's or element's position in Model.msh from 0.
template <typename TakeNode, typename TakeElement>
ResultCounts ReadResults(const MeshCounts& counts, TakeNode&& take_node, TakeElement&& take_element,
                         const std::string& folder = {}) {
  ResultCounts read;
  const std::string node_name = folder + kNodeResultFileName;
  const std::string result_name = folder + kElementResultFileName;
  const std::string centre_name = folder + kElementCentreFileName;
  const std::string volume_name = folder + kElementVolumeFileName;
  {
    BinaryReader file(OpenInput(node_name.c_str()), node_name);
    read.nodes = ReadNodeSection(
        file, counts.node_count, [&](std::int64_t record, const NodeResultRecord& node) {
          if (node.node_number < 1 || node.node_number > counts.node_count) [[unlikely]]
            FailNotInMesh(file, record, "node", node.node_number, counts.node_count);
          take_node(static_cast<std::uint64_t>(node.node_number - 1), node.value);
        });
  }
  BinaryReader results(OpenInput(result_name.c_str()), result_name);
  BinaryReader centres(OpenInput(centre_name.c_str()), centre_name);
  BinaryReader volumes(OpenInput(volume_name.c_str()), volume_name);
  read.elements = ReadElementSection(
      results, centres, volumes, counts.element_count,
      [&](std::int64_t record, const ElementResultRecord& element, const ElementCentreRecord&,
          const ElementVolumeRecord& volume) {
        const std::int32_t number = element.element_number;
        if (number < 1 || number > counts.element_count) [[unlikely]]
          FailNotInMesh(results, record, "element", number, counts.element_count);
        take_element(static_cast<std::uint64_t>(number - 1), element, volume.volume);
      });
  return read;
}

}  // namespace sheet
