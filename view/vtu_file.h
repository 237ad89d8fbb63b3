// Model.vtu written in one pass over Model.msh and one over the results, with
// memory that does not grow with the mesh: each array of the layout
// (view/vtu_layout.h) is written from its own offset, the mesh's arrays as
// their values are read, the result arrays first filled with NaN (the value of
// a node or element without a result) and then each value put in its place.
// They are filled only once the mesh has been read whole, so that a counts
// line that claims more than the mesh holds never makes the file grow beyond
// what was read.
// The file is written under a temporary name and takes the place of an
// earlier Model.vtu only when complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/positional_output.h"
#include "common/replacing_output.h"
#include "formats/model_msh_reader.h"
#include "formats/result_records.h"
#include "view/placed_array.h"
#include "view/region_kinds.h"
#include "view/vtu_layout.h"

namespace sheet {

inline constexpr const char* kVtuFileName = "Model.vtu";

class VtuFile {
 public:
  // Creates the temporary file of `name` and writes the header.
  explicit VtuFile(const VtuLayout& layout, const std::string& name = kVtuFileName);

  // In the order of the mesh: every node, then every element.
  void AddPoint(const MeshNode& node);
  // `kind` and `material` are written only with Ana.csv.
  void AddCell(const MeshElement& element, KindCode kind, std::int32_t material);

  // After the mesh: the result arrays, filled with NaN.
  void StartResults();
  // Results in any order; `index` is the position in the mesh from 0.
  void PlaceNodeValue(std::uint64_t index, double value);
  void PlaceElementResult(std::uint64_t index, const ElementResultRecord& element, double volume);

  // Writes out the rest and readies the file to replace an earlier one;
  // Commit() then puts it in its place.
  void Complete();
  void Commit() { out_.Commit(); }

 private:
  std::uint64_t At(const VtuArrayPlace& place) const { return data_start_ + place.offset; }
  void FillWithNotANumber(OffsetWriter& writer, const VtuArrayPlace& place);

  const VtuLayout layout_;
  std::string name_;
  ReplacingOutput out_;
  std::uint64_t data_start_;
  OffsetWriter points_, region_, offsets_, types_, connectivity_;
  std::optional<OffsetWriter> kind_, material_;
  std::optional<PlacedArray> potential_, b_, b_magnitude_, volume_;
  std::int64_t connectivity_count_ = 0;
};

}  // namespace sheet
