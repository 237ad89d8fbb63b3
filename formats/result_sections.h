// The node and the element section of the solver's results, read against the
// counts of Model.msh with the checks and the wording that every program
// reading results shares:
// - a section ends at its end marker and holds at most count + 1 records
//   before it (the bound); a number greater than the bound, a file that ends
//   before the end marker or within a record, and no end marker among the
//   first bound records each end the run (FatalExit);
// - each element result takes the centre and the volume record at the same
//   position, whose record numbers must be neither 0 nor above the bound.
// Messages name the file and the record by its position from 1, e.g.
//   at-nresl-struct.tmp: record 1271: the file ends 11 bytes into the 16-byte record
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/binary_reader.h"
#include "formats/result_records.h"

namespace sheet {

// "FILE: record N: message".
[[noreturn]] void FailResultRecord(const BinaryReader& file, std::int64_t record,
                                   const std::string& message);

// The magnitude of an element's vector: each square a single rounded
// product, summed in this order (the build forbids fusing a product into a
// sum, which would round differently).
inline double ResultMagnitude(const ElementResultRecord& element) {
  const double x = element.vector[0];
  const double y = element.vector[1];
  const double z = element.vector[2];
  return std::sqrt((x * x + y * y) + z * z);
}

namespace result_section {

// The failures of the loops below, kept out of line.
[[noreturn]] void FailShortNode(const BinaryReader& file, std::int64_t record);
[[noreturn]] void FailNodeAboveBound(const BinaryReader& file, std::int64_t record,
                                     std::int32_t number, std::int64_t bound);
[[noreturn]] void FailNoNodeEndMarker(const BinaryReader& file, std::int64_t record,
                                      std::int32_t count, std::int32_t number);
[[noreturn]] void FailShortElement(const BinaryReader& file, std::int64_t record);
[[noreturn]] void FailElementAboveBound(const BinaryReader& file, std::int64_t record,
                                        std::int32_t number, std::int64_t bound);
[[noreturn]] void FailNoElementEndMarker(const BinaryReader& file, std::int64_t record,
                                         std::int32_t count, std::int32_t number);
// Ends the run unless a centre or volume record was read whole.
void RequireWhole(const BinaryReader& file, RecordRead outcome, std::int64_t record,
                  std::int32_t number, std::int64_t bound, std::size_t record_size);

}  // namespace result_section

// Reads the node results of `file` up to their end marker, `node_count`
// being the node count of Model.msh, and calls take(record, node) for each
// result in file order (`record` its position from 1). Returns how many
// there were.
template <typename Take>
std::int64_t ReadNodeSection(BinaryReader& file, std::int32_t node_count, Take&& take) {
  // 64-bit, so that a count of 2147483647 gives its bound like any other.
  const std::int64_t bound = std::int64_t{node_count} + 1;
  NodeResultRecord node;
  std::int64_t read = 0;
  while (read < bound) {
    ++read;
    if (!ReadNodeResult(file, node)) [[unlikely]]
      result_section::FailShortNode(file, read);
    if (node.node_number == kEndMarker) return read - 1;
    if (node.node_number > bound) [[unlikely]]
      result_section::FailNodeAboveBound(file, read, node.node_number, bound);
    take(read, node);
  }
  if (node.node_number != kEndMarker) {
    result_section::FailNoNodeEndMarker(file, read, node_count, node.node_number);
  }
  return 0;
}

// Reads the element results up to their end marker, each with the centre
// and the volume record at its position, `element_count` being the element
// count of Model.msh, and calls take(record, element, centre, volume) for
// each in file order. Returns how many there were.
template <typename Take>
std::int64_t ReadElementSection(BinaryReader& results, BinaryReader& centres, BinaryReader& volumes,
                                std::int32_t element_count, Take&& take) {
  const std::int64_t bound = std::int64_t{element_count} + 1;
  ElementResultRecord element;
  ElementCentreRecord centre;
  ElementVolumeRecord volume;
  std::int64_t read = 0;
  while (read < bound) {
    ++read;
    if (!ReadElementResult(results, element)) [[unlikely]]
      result_section::FailShortElement(results, read);
    if (element.element_number == kEndMarker) return read - 1;
    if (element.element_number > bound) [[unlikely]]
      result_section::FailElementAboveBound(results, read, element.element_number, bound);
    const RecordRead centre_read = ReadElementCentre(centres, centre, bound);
    result_section::RequireWhole(centres, centre_read, read, centre.record_number, bound,
                                 kElementCentreSize);
    const RecordRead volume_read = ReadElementVolume(volumes, volume, bound);
    result_section::RequireWhole(volumes, volume_read, read, volume.record_number, bound,
                                 kElementVolumeSize);
    take(read, element, centre, volume);
  }
  if (element.element_number != kEndMarker) {
    result_section::FailNoElementEndMarker(results, read, element_count, element.element_number);
  }
  return 0;
}

}  // namespace sheet
