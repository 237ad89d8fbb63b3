// Field and line reads that a reader requires: each returns the value or ends
// the run (FatalExit) with the position in the user's file, what was
// expected there and what was found, for example
//   Ana.csv:7:3: expected the first material number, found "COIL"
// `what` is a text or a callable that returns one; a callable is only called
// on failure, so hot loops pay nothing for messages that name a node.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/field_scanner.h"
#include "common/found_text.h"
#include "common/line_buffer.h"
#include "common/text_reader.h"

namespace sheet {

[[noreturn]] void FailExpected(TextReader& reader, FieldStatus status, const std::string& what);
// A failure at the reader's position with a message of its own.
[[noreturn]] void FailAt(TextReader& reader, const std::string& message);

template <typename What>
inline std::int32_t ExpectInt(TextReader& reader, What&& what) {
  std::int32_t value = 0;
  const FieldStatus status = ScanIntField(reader, value);
  if (status != FieldStatus::converted) [[unlikely]] {
    FailExpected(reader, status, DescribeWhat(what));
  }
  return value;
}

template <typename What>
inline double ExpectReal(TextReader& reader, What&& what) {
  double value = 0.0;
  const FieldStatus status = ScanRealField(reader, value);
  if (status != FieldStatus::converted) [[unlikely]] {
    FailExpected(reader, status, DescribeWhat(what));
  }
  return value;
}

template <typename What>
inline char ExpectChar(TextReader& reader, What&& what) {
  char value = 0;
  const FieldStatus status = ScanCharField(reader, value);
  if (status != FieldStatus::converted) [[unlikely]] {
    FailExpected(reader, status, DescribeWhat(what));
  }
  return value;
}

// Characters up to and including the next `stop`, which must come before
// the end of the file; the first of them (the stop excluded) are copied to
// `kept`, as many as it holds.
template <typename What>
inline TextUpTo ExpectTextUpTo(TextReader& reader, char stop, std::span<char> kept, What&& what) {
  const TextUpTo text = ScanTextUpTo(reader, stop, kept);
  if (!text.stopped) [[unlikely]] {
    FailExpected(reader, FieldStatus::end_of_file, DescribeWhat(what));
  }
  return text;
}

template <typename What>
inline void ExpectLine(TextReader& reader, LineBuffer& line, What&& what) {
  if (!ReadLine(reader, line)) [[unlikely]] {
    FailExpected(reader, FieldStatus::end_of_file, DescribeWhat(what));
  }
}

}  // namespace sheet
