/*
 * Builds the failures of the result section readers in result_sections.h. Each function here ends
 * the run through FatalExit with the file's name, a line and column of 0, and the record's
 * position from 1. Short reads are worded from BinaryReader::ShortCount, which is passed as the
 * number of bytes of the record that the file did hold.
 */
#include "formats/result_sections.h"

#include "common/fatal_exit.h"

namespace sheet {
namespace {

std::string Str(std::int64_t value) { return std::to_string(value); }

// A short read: the file ended right before the record (`into` is 0), or
// `into` bytes into it.
[[noreturn]] void FailShort(const BinaryReader& file, std::int64_t record, std::size_t into,
                            std::size_t record_size, const char* what_was_due) {
  // For example, a node file that stops right at a record boundary reads "the file ends before the
  // end marker".
  if (into == 0) {
    FailResultRecord(file, record, std::string("the file ends before ") + what_was_due);
  }
  // For example, "the file ends 11 bytes into the 16-byte record".
  FailResultRecord(file, record,
                   "the file ends " + Str(static_cast<std::int64_t>(into)) + " bytes into the " +
                       Str(static_cast<std::int64_t>(record_size)) + "-byte record");
}

}  // namespace

void FailResultRecord(const BinaryReader& file, std::int64_t record, const std::string& message) {
  // A binary file has no lines or columns, so both are given as 0.
  FatalExit({file.name(), 0, 0, "record " + Str(record) + ": " + message});
}

namespace result_section {

void FailShortNode(const BinaryReader& file, std::int64_t record) {
  FailShort(file, record, file.ShortCount(), kNodeResultSize, "the end marker");
}

void FailNodeAboveBound(const BinaryReader& file, std::int64_t record, std::int32_t number,
                        std::int64_t bound) {
  FailResultRecord(file, record,
                   "node number " + Str(number) + " is greater than the bound " + Str(bound));
}

void FailNoNodeEndMarker(const BinaryReader& file, std::int64_t record, std::int32_t count,
                         std::int32_t number) {
  // The message names Model.msh's count, while the loop allows count + 1 records before the end
  // marker.
  FailResultRecord(file, record,
                   "expected the end marker after at most " + Str(count) +
                       " node results (the node count of Model.msh), found node number " +
                       Str(number));
}

void FailShortElement(const BinaryReader& file, std::int64_t record) {
  FailShort(file, record, file.ShortCount(), kElementResultSize, "the end marker");
}

void FailElementAboveBound(const BinaryReader& file, std::int64_t record, std::int32_t number,
                           std::int64_t bound) {
  FailResultRecord(file, record,
                   "element number " + Str(number) + " is greater than the bound " + Str(bound));
}

void FailNoElementEndMarker(const BinaryReader& file, std::int64_t record, std::int32_t count,
                            std::int32_t number) {
  FailResultRecord(file, record,
                   "expected the end marker after at most " + Str(count) +
                       " element results (the element count of Model.msh), found element number " +
                       Str(number));
}

void RequireWhole(const BinaryReader& file, RecordRead outcome, std::int64_t record,
                  std::int32_t number, std::int64_t bound, std::size_t record_size) {
  // No case needs a break, because every Fail call is [[noreturn]].
  switch (outcome) {
    case RecordRead::whole:
      return;
    case RecordRead::short_in_number:
      // The file ended before or within the 4-byte number, so ShortCount alone counts the bytes
      // into the record.
      FailShort(file, record, file.ShortCount(), record_size, "the record of this element result");
    case RecordRead::zero_number:
      FailResultRecord(file, record, "the record number is 0");
    case RecordRead::number_above_bound:
      FailResultRecord(file, record,
                       "record number " + Str(number) + " is greater than the bound " + Str(bound));
    case RecordRead::short_in_values:
      // The 4 bytes of the number were already read: a volume file ending 3 bytes into its real
      // reports "7 bytes into the 12-byte record".
      FailShort(file, record, kRecordNumberSize + file.ShortCount(), record_size, "the record");
  }
}

}  // namespace result_section
}  // namespace sheet
