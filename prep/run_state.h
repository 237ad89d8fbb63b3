// The run state of sheetprep: what one stage leaves for a later one. It is
// created empty at program start and owned by the driver until the end.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text_reader.h"
#include "formats/analysis_sheet.h"
#include "formats/model_msh_reader.h"

namespace sheet {

// What the B-H stage leaves for the control data and property table stages.
struct MaterialProperty {
  bool set = false;  // the material's row was found in Prop.csv
  double property_value = 0.0;
  double material = 0.0;
};

struct MagnetEntry {
  double magnet_value = 0.0;
  double material = 0.0;
};

struct MaterialState {
  // As read at the last opening of Prop.csv.
  std::int32_t property_row_count = 0;
  // One per material_list entry.
  std::vector<MaterialProperty> material_properties;
  // One per "PMAG" material whose row was found, in material_list order.
  std::vector<MagnetEntry> magnets;
  // The second value of the last B-H point read; not reset between materials.
  double last_point_value = 0.0;
};

// Model.msh during the first pass: stage 4 opens it and reads it up to the
// end of its counts line; stages 5 and 6 read on and close it.
struct OpenMesh {
  std::unique_ptr<TextReader> reader;  // empty once Model.msh is closed
  MeshCounts counts;
};

// The centre of the nodes' bounding box, in the mesh's own length unit.
struct ModelCentre {
  double x = 0.0;
  double y = 0.0;
};

}  // namespace sheet
