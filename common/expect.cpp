#include "common/expect.h"

#include "common/fatal_exit.h"

namespace sheet {

void FailAt(TextReader& reader, const std::string& message) {
  const TextPosition position = reader.Position();
  FatalExit({reader.name(), position.line, position.column, message});
}

void FailExpected(TextReader& reader, FieldStatus status, const std::string& what) {
  // A token rejected as out of range is left unread, unless it was too long
  // to keep: then the reader noted where it began and how it read.
  const bool noted = status == FieldStatus::out_of_range && reader.rejected_token().has_value();
  const FoundText found =
      noted ? *reader.rejected_token() : FoundText{reader.Position(), reader.DescribeNext()};
  std::string message = "expected " + what + ", found " + found.description;
  if (status == FieldStatus::out_of_range) message += " (out of range)";
  FatalExit({reader.name(), found.position.line, found.position.column, message});
}

}  // namespace sheet
