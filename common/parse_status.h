// What a parsing core reports, in the shape of std::from_chars: where it
// stopped, how, and the value. A core works on a byte range [first, last),
// never reads outside it, skips nothing (white space is the reader's) and
// never throws.
#pragma once

namespace sheet {

enum class ParseStatus {
  converted,     // a whole token; ptr is one past it
  no_match,      // the range does not begin with the field; ptr is first
  out_of_range,  // a whole token whose value the field's type does not hold; ptr is one past it
  // The range ended inside the token, or before the characters that would
  // tell where the token ends: the token may go on. ptr is first.
  needs_more,
};

// Whether the input may go on after the range. Only then can a token that
// reaches `last` be cut; at the end of the input it is whole.
enum class RangeEnd { may_continue, ends_input };

template <typename Value>
struct ParseResult {
  const char* ptr;
  ParseStatus status;
  Value value;  // set when converted
};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace sheet
