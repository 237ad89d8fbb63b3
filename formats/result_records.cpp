/*
 * Decodes and encodes the fixed-size records of the four result files. Each reader asks
 * BinaryReader::Take for the bytes of a whole record or field and treats null as a short read. The
 * centre and volume readers first take and check the 4-byte record number in ReadCheckedNumber,
 * and only then take the reals, so the outcome tells which part was short. Each writer reserves
 * the record's size in the OutputFile, encodes into those bytes and commits exactly that many.
 */
#include "formats/result_records.h"

#include <cstring>

#include "common/little_endian.h"

namespace sheet {
namespace {

// Only 0 and numbers above `bound` are refused; `number` holds the decoded value even when it is
// refused, so the caller can put it in its message.
RecordRead ReadCheckedNumber(BinaryReader& file, std::int32_t& number, std::int64_t bound) {
  const unsigned char* bytes = file.Take(kRecordNumberSize);
  if (bytes == nullptr) [[unlikely]]
    return RecordRead::short_in_number;
  number = DecodeInt32(bytes);
  if (number == 0) [[unlikely]]
    return RecordRead::zero_number;
  // With 10 elements the bound is 11: 11 passes and 12 gives number_above_bound.
  if (number > bound) [[unlikely]]
    return RecordRead::number_above_bound;
  return RecordRead::whole;
}

}  // namespace

bool ReadNodeResult(BinaryReader& file, NodeResultRecord& record) {
  const unsigned char* bytes = file.Take(kNodeResultSize);
  if (bytes == nullptr) [[unlikely]]
    return false;
  record.node_number = DecodeInt32(bytes);
  // Bytes 4 to 7 are fill and are skipped.
  record.value = DecodeDouble(bytes + kNodeValueOffset);
  return true;
}

bool ReadElementResult(BinaryReader& file, ElementResultRecord& record) {
  const unsigned char* bytes = file.Take(kElementResultSize);
  if (bytes == nullptr) [[unlikely]]
    return false;
  record.element_number = DecodeInt32(bytes);
  // The vector sits at offsets 16, 24 and 32; the remaining bytes up to 112 are not decoded.
  for (int c = 0; c < 3; ++c) record.vector[c] = DecodeDouble(bytes + kElementVectorOffset + 8 * c);
  return true;
}

RecordRead ReadElementCentre(BinaryReader& file, ElementCentreRecord& record, std::int64_t bound) {
  const RecordRead number = ReadCheckedNumber(file, record.record_number, bound);
  if (number != RecordRead::whole) [[unlikely]]
    return number;
  // The record number has already been consumed here, so a short read now is short_in_values, and
  // the caller counts those 4 bytes in.
  const unsigned char* bytes = file.Take(kCentreCoordinatesSize);
  if (bytes == nullptr) [[unlikely]]
    return RecordRead::short_in_values;
  record.centre[0] = DecodeDouble(bytes);
  record.centre[1] = DecodeDouble(bytes + 8);
  record.centre[2] = DecodeDouble(bytes + 16);
  return RecordRead::whole;
}

RecordRead ReadElementVolume(BinaryReader& file, ElementVolumeRecord& record, std::int64_t bound) {
  const RecordRead number = ReadCheckedNumber(file, record.record_number, bound);
  if (number != RecordRead::whole) [[unlikely]]
    return number;
  const unsigned char* bytes = file.Take(kVolumeSize);
  if (bytes == nullptr) [[unlikely]]
    return RecordRead::short_in_values;
  record.volume = DecodeDouble(bytes);
  return RecordRead::whole;
}

void EncodeNodeResult(unsigned char* bytes, const NodeResultRecord& record, unsigned char fill) {
  // Fill comes first, so the bytes no field covers carry `fill`: bytes 4 to 7 here, and bytes 4 to
  // 15 and 40 to 111 in the element record. The fields then overwrite their own bytes.
  std::memset(bytes, fill, kNodeResultSize);
  EncodeInt32(bytes, record.node_number);
  EncodeDouble(bytes + kNodeValueOffset, record.value);
}

void EncodeElementResult(unsigned char* bytes, const ElementResultRecord& record,
                         unsigned char fill) {
  std::memset(bytes, fill, kElementResultSize);
  EncodeInt32(bytes, record.element_number);
  for (int c = 0; c < 3; ++c) EncodeDouble(bytes + kElementVectorOffset + 8 * c, record.vector[c]);
}

// The record is packed, 4 + 24 = 28 bytes, with every byte a field, so it needs no fill.
void EncodeElementCentre(unsigned char* bytes, const ElementCentreRecord& record) {
  EncodeInt32(bytes, record.record_number);
  for (int c = 0; c < 3; ++c) EncodeDouble(bytes + kRecordNumberSize + 8 * c, record.centre[c]);
}

void EncodeElementVolume(unsigned char* bytes, const ElementVolumeRecord& record) {
  EncodeInt32(bytes, record.record_number);
  EncodeDouble(bytes + kRecordNumberSize, record.volume);
}

namespace {

// `encode` must write exactly kSize bytes into the reserved space, since Commit marks all of them
// as written.
template <std::size_t kSize, typename Record, typename Encode>
void WriteEncoded(OutputFile& out, const Record& record, Encode encode) {
  char* at = out.Reserve(kSize);
  encode(reinterpret_cast<unsigned char*>(at), record);
  out.Commit(at + kSize);
}

}  // namespace

void WriteNodeResult(OutputFile& out, const NodeResultRecord& record) {
  // A lambda wraps the call because a default argument is not part of a function's type, so
  // EncodeNodeResult could not be called with two arguments through a pointer; the fill becomes 0.
  WriteEncoded<kNodeResultSize>(
      out, record, [](unsigned char* b, const NodeResultRecord& r) { EncodeNodeResult(b, r); });
}

void WriteElementResult(OutputFile& out, const ElementResultRecord& record) {
  WriteEncoded<kElementResultSize>(out, record, [](unsigned char* b, const ElementResultRecord& r) {
    EncodeElementResult(b, r);
  });
}

void WriteElementCentre(OutputFile& out, const ElementCentreRecord& record) {
  WriteEncoded<kElementCentreSize>(out, record, EncodeElementCentre);
}

void WriteElementVolume(OutputFile& out, const ElementVolumeRecord& record) {
  WriteEncoded<kElementVolumeSize>(out, record, EncodeElementVolume);
}

}  // namespace sheet
