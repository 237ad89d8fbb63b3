// The solver's four binary result files and the steps that read their
// records. All integers are signed 32-bit little-endian, all reals IEEE 754
// doubles, little-endian; records follow each other with nothing between
// them, and no file has a header.
//
//   at-nresl-struct.tmp  NodeResultRecord, 16 bytes: node number (0 = end
//                        marker), 4 bytes fill, the node value at offset 8
//   at-eresl-struct.tmp  ElementResultRecord, 112 bytes: element number
//                        (0 = end marker), the vector at offsets 16, 24, 32;
//                        the other bytes are never looked at
//   t-felm-cntr.tmp      ElementCentreRecord, 28 bytes, packed: record
//                        number, three centre coordinates
//   t-felm-vole.tmp      ElementVolumeRecord, 12 bytes, packed: record
//                        number, the element's area or volume
//
// The centre and volume records go with the element results by position, not
// by number. Each step reads whole records and reports a short read when the
// file ends within one. The writer below is the one that every program and
// tool writing results uses: each record's bytes, with every byte that no
// reader interprets written as `fill` (zero unless a test asks otherwise).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/binary_reader.h"
#include "common/output_file.h"
#include "formats/file_names.h"

namespace sheet {

inline constexpr std::size_t kNodeResultSize = 16;
inline constexpr std::size_t kElementResultSize = 112;
inline constexpr std::size_t kRecordNumberSize = 4;
inline constexpr std::size_t kCentreCoordinatesSize = 3 * 8;
inline constexpr std::size_t kVolumeSize = 8;
inline constexpr std::size_t kElementCentreSize = kRecordNumberSize + kCentreCoordinatesSize;
inline constexpr std::size_t kElementVolumeSize = kRecordNumberSize + kVolumeSize;
// Where the values stand in the node and the element result record.
inline constexpr std::size_t kNodeValueOffset = 8;
inline constexpr std::size_t kElementVectorOffset = 16;

// The number that marks the end of the node and of the element results.
inline constexpr std::int32_t kEndMarker = 0;

struct NodeResultRecord {
  std::int32_t node_number = 0;
  double value = 0.0;
};

struct ElementResultRecord {
  std::int32_t element_number = 0;
  double vector[3] = {0.0, 0.0, 0.0};
};

struct ElementCentreRecord {
  std::int32_t record_number = 0;
  double centre[3] = {0.0, 0.0, 0.0};
};

struct ElementVolumeRecord {
  std::int32_t record_number = 0;
  double volume = 0.0;
};

// What a centre or volume read found. Its record number is read first and
// checked: it must not be 0 and not greater than the bound; the reals are read
// only once it has passed.
enum class RecordRead {
  whole,
  short_in_number,  // the file ended before or within the record number
  zero_number,
  number_above_bound,
  short_in_values,  // the file ended within the reals after the number
};

// Each false on a short read.
bool ReadNodeResult(BinaryReader& file, NodeResultRecord& record);
bool ReadElementResult(BinaryReader& file, ElementResultRecord& record);

RecordRead ReadElementCentre(BinaryReader& file, ElementCentreRecord& record, std::int64_t bound);
RecordRead ReadElementVolume(BinaryReader& file, ElementVolumeRecord& record, std::int64_t bound);

// The bytes of each record, into `bytes` (the record's size).
void EncodeNodeResult(unsigned char* bytes, const NodeResultRecord& record, unsigned char fill = 0);
void EncodeElementResult(unsigned char* bytes, const ElementResultRecord& record,
                         unsigned char fill = 0);
void EncodeElementCentre(unsigned char* bytes, const ElementCentreRecord& record);
void EncodeElementVolume(unsigned char* bytes, const ElementVolumeRecord& record);

// Each record appended to an output of its file.
void WriteNodeResult(OutputFile& out, const NodeResultRecord& record);
void WriteElementResult(OutputFile& out, const ElementResultRecord& record);
void WriteElementCentre(OutputFile& out, const ElementCentreRecord& record);
void WriteElementVolume(OutputFile& out, const ElementVolumeRecord& record);

}  // namespace sheet
