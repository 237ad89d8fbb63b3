#include "common/field_scanner.h"

#include <algorithm>
#include <cstring>

#include "common/long_token.h"

namespace sheet {
namespace {

// The window in which a numeric read looks at its token: the token's first
// kKeptTokenLength characters, or all that are left. `range_end` says
// whether the input goes on after it.
struct TokenWindow {
  const char* first = nullptr;
  const char* last = nullptr;
  RangeEnd range_end = RangeEnd::ends_input;
};

// White space, then the window at the token; false at the end of the file.
bool OpenTokenWindow(TextReader& reader, TokenWindow& window) {
  SkipWhiteSpace(reader);
  const std::size_t available = reader.Fill(kKeptTokenLength);
  if (available == 0) return false;
  const bool whole = available < kKeptTokenLength;
  window.first = reader.cur();
  window.last = window.first + (whole ? available : kKeptTokenLength);
  window.range_end = whole ? RangeEnd::ends_input : RangeEnd::may_continue;
  return true;
}

// A token that runs beyond its window, fed piece by piece through the
// reader's window and consumed. Its first characters are kept for the
// message should it be rejected: the window holds at least
// kKeptTokenLength of them when this begins.
template <typename LongToken, typename Parse>
auto ReadLongToken(TextReader& reader, Parse parse) {
  char start[TextReader::kDescribedLength];
  static_assert(sizeof start <= kKeptTokenLength);
  std::memcpy(start, reader.cur(), sizeof start);
  LongToken token;
  long length = 0;
  for (;;) {
    // A few characters always: the exponent mark of a real waits for the
    // two after it.
    const bool more = reader.Fill(3) >= 3;
    const char* const first = reader.cur();
    const TokenPiece piece =
        token.Feed(first, reader.end(), more ? RangeEnd::may_continue : RangeEnd::ends_input);
    length += piece.ptr - first;
    reader.ConsumeTo(piece.ptr);
    if (piece.ended) break;
  }
  const std::string_view reduced = token.Finish();
  const auto parsed = parse(reduced.data(), reduced.data() + reduced.size(), RangeEnd::ends_input);
  if (parsed.status == ParseStatus::out_of_range) {
    // A number token lies on one line.
    TextPosition position = reader.Position();
    position.column -= length;
    reader.NoteRejectedToken(
        {position, TextReader::Describe(std::string_view(start, sizeof start))});
  }
  return parsed;
}

}  // namespace

void SkipWhiteSpace(TextReader& reader) {
  for (;;) {
    const char* p = reader.cur();
    const char* end = reader.end();
    while (p < end && IsWhiteSpace(static_cast<unsigned char>(*p))) ++p;
    reader.ConsumeTo(p);
    if (p < end || reader.Fill(1) == 0) return;
  }
}

namespace {

// The general path of a numeric field: white space, then the token within
// its window, or read through the window when it runs beyond.
template <typename LongToken, typename Value, typename Parse>
FieldStatus ScanNumberGeneral(TextReader& reader, Value& value, Parse parse) {
  reader.DropRejectedToken();
  TokenWindow window;
  if (!OpenTokenWindow(reader, window)) return FieldStatus::end_of_file;
  ParseResult<Value> parsed = parse(window.first, window.last, window.range_end);
  if (parsed.status == ParseStatus::needs_more) {
    parsed = ReadLongToken<LongToken>(reader, parse);
  } else if (parsed.status == ParseStatus::converted) {
    reader.ConsumeTo(parsed.ptr);
  }
  switch (parsed.status) {
    case ParseStatus::converted:
      value = parsed.value;
      return FieldStatus::converted;
    case ParseStatus::out_of_range:
      return FieldStatus::out_of_range;  // a kept token is left unread, for the diagnostic
    default:
      return FieldStatus::no_match;
  }
}

[[gnu::noinline]] FieldStatus ScanRealFieldGeneral(TextReader& reader, double& value) {
  return ScanNumberGeneral<LongRealToken>(
      reader, value, [](const char* first, const char* last, RangeEnd range_end) {
        return ParseRealField(first, last, range_end);
      });
}

}  // namespace

FieldStatus ScanIntFieldGeneral(TextReader& reader, std::int32_t& value) {
  return ScanNumberGeneral<LongIntToken>(
      reader, value, [](const char* first, const char* last, RangeEnd range_end) {
        return ParseIntField(first, last, range_end);
      });
}

// A short decimal that lies whole in the window, with room to spare, is
// converted right there; everything else goes the general way, with the
// same result.
FieldStatus ScanRealField(TextReader& reader, double& value) {
  const char* p = reader.cur();
  const char* const end = reader.end();
  while (p < end && IsWhiteSpace(static_cast<unsigned char>(*p))) ++p;
  reader.ConsumeTo(p);
  RealParse parsed;
  if (ParseShortRealField(p, end, parsed)) {
    reader.ConsumeTo(parsed.ptr);
    value = parsed.value;
    return FieldStatus::converted;
  }
  return ScanRealFieldGeneral(reader, value);
}

TextUpTo ScanTextUpTo(TextReader& reader, char stop, std::span<char> kept) {
  TextUpTo text;
  for (;;) {
    const char* const p = reader.cur();
    const char* const end = reader.end();
    const auto* found =
        static_cast<const char*>(std::memchr(p, stop, static_cast<std::size_t>(end - p)));
    const char* const text_end = found != nullptr ? found : end;
    const std::size_t count = static_cast<std::size_t>(text_end - p);
    if (text.length < kept.size()) {
      std::memcpy(kept.data() + text.length, p, std::min(count, kept.size() - text.length));
    }
    text.length += count;
    if (found != nullptr) {
      reader.ConsumeTo(found + 1);
      text.stopped = true;
      return text;
    }
    reader.ConsumeTo(end);
    if (reader.Fill(1) == 0) return text;
  }
}

}  // namespace sheet
