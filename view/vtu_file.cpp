/*
 * Writes Model.vtu through several writers on one descriptor, each at the offset PlanVtu gave its
 * array. The constructor writes the header at 0 and the byte count at the start of each mesh
 * array. AddPoint and AddCell then append values in mesh order. StartResults fills the result
 * arrays with NaN and opens placed arrays that write by index. Complete flushes every writer, ends
 * the connectivity with the file's tail and then writes its byte count back. The calls must come
 * in that order, with Commit last.
 */
#include "view/vtu_file.h"

#include <bit>
#include <limits>

#include "formats/result_sections.h"

namespace sheet {
namespace {

// One quiet NaN, the same bytes on every platform.
constexpr std::uint64_t kNotANumberBits = 0x7FF8000000000000;

}  // namespace

// The connectivity writer starts 8 bytes in, past its byte count slot, because that count is known
// only once every cell has been added.
VtuFile::VtuFile(const VtuLayout& layout, const std::string& name)
    : layout_(layout),
      name_(name),
      out_(name_),
      data_start_(layout.header.size()),
      points_(out_.out().descriptor(), name_, At(layout.points)),
      region_(out_.out().descriptor(), name_, At(layout.region)),
      offsets_(out_.out().descriptor(), name_, At(layout.offsets)),
      types_(out_.out().descriptor(), name_, At(layout.types)),
      connectivity_(out_.out().descriptor(), name_, At(layout.connectivity) + 8) {
  const int fd = out_.out().descriptor();
  OffsetWriter head(fd, name_, 0);
  head.Write(layout.header.data(), layout.header.size());
  head.Flush();
  // Each Put writes the array's UInt64 byte count, so the values that follow land just after it.
  points_.Put(layout.points.bytes);
  region_.Put(layout.region.bytes);
  offsets_.Put(layout.offsets.bytes);
  types_.Put(layout.types.bytes);
  if (layout.kinds) {
    kind_.emplace(fd, name_, At(layout.kind));
    kind_->Put(layout.kind.bytes);
    material_.emplace(fd, name_, At(layout.material));
    material_->Put(layout.material.bytes);
  }
}

void VtuFile::StartResults() {
  const int fd = out_.out().descriptor();
  // One writer covers all four result arrays because PlanVtu places them one after another from
  // the potential's offset.
  OffsetWriter fill(fd, name_, At(layout_.potential));
  FillWithNotANumber(fill, layout_.potential);
  FillWithNotANumber(fill, layout_.b);
  FillWithNotANumber(fill, layout_.b_magnitude);
  FillWithNotANumber(fill, layout_.volume);
  fill.Flush();
  // The +8 skips each byte count; the last argument is one entry's size, 8 bytes for a double and
  // 24 for B's three components.
  potential_.emplace(fd, name_, At(layout_.potential) + 8, 8);
  b_.emplace(fd, name_, At(layout_.b) + 8, 24);
  b_magnitude_.emplace(fd, name_, At(layout_.b_magnitude) + 8, 8);
  volume_.emplace(fd, name_, At(layout_.volume) + 8, 8);
}

void VtuFile::FillWithNotANumber(OffsetWriter& writer, const VtuArrayPlace& place) {
  writer.Put(place.bytes);
  // For example, 10 nodes give 80 bytes, the byte count, then 10 NaNs.
  for (std::uint64_t k = 0; k < place.bytes / 8; ++k) writer.Put(kNotANumberBits);
}

void VtuFile::AddPoint(const MeshNode& node) {
  // Millimetres to metres: x = 1500 becomes 1.5; the mesh is flat, so z is 0.
  const double point[3] = {node.x / kMeshUnitsPerMetre, node.y / kMeshUnitsPerMetre, 0.0};
  points_.Put(point);
}

void VtuFile::AddCell(const MeshElement& element, KindCode kind, std::int32_t material) {
  for (int k = 0; k < element.node_count; ++k) {
    // Model.msh numbers nodes from 1, VTK from 0.
    connectivity_.Put(static_cast<std::int32_t>(element.nodes[k] - 1));
  }
  connectivity_count_ += element.node_count;
  // Offsets are the running end of each cell's connectivity: a triangle then a quad give 3 then 7.
  offsets_.Put(static_cast<std::int64_t>(connectivity_count_));
  // Four nodes make a quad; any other count is written as a triangle.
  types_.Put(element.node_count == 4 ? kVtkQuad : kVtkTriangle);
  region_.Put(element.region);
  if (kind_) kind_->Put(static_cast<std::int32_t>(kind));
  if (material_) material_->Put(material);
}

void VtuFile::PlaceNodeValue(std::uint64_t index, double value) { potential_->Put(index, &value); }

void VtuFile::PlaceElementResult(std::uint64_t index, const ElementResultRecord& element,
                                 double volume) {
  b_->Put(index, element.vector);
  const double magnitude = ResultMagnitude(element);
  b_magnitude_->Put(index, &magnitude);
  volume_->Put(index, &volume);
}

void VtuFile::Complete() {
  for (OffsetWriter* writer : {&points_, &region_, &offsets_, &types_}) writer->Flush();
  if (kind_) kind_->Flush();
  if (material_) material_->Flush();
  for (auto* placed : {&potential_, &b_, &b_magnitude_, &volume_}) {
    if (*placed) (*placed)->Flush();
  }
  // The connectivity ends the appended block: its byte count, and the end
  // of the file after it, are known only now.
  connectivity_.Write(kVtuTail.data(), kVtuTail.size());
  connectivity_.Flush();
  // Four bytes per Int32 index: a triangle and a quad, 7 indices, give 28 bytes.
  const std::uint64_t bytes = static_cast<std::uint64_t>(connectivity_count_) * 4;
  // This writes into the 8 bytes at the connectivity's own offset, which the constructor skipped.
  OffsetWriter count(out_.out().descriptor(), name_, At(layout_.connectivity), 8);
  count.Put(bytes);
  count.Flush();
  out_.Complete();
}

}  // namespace sheet
