/*
 * Implements GmshCursor's buffer over an InputSource. Ensure() either slides the unread bytes to
 * the front of the buffer or moves them into a larger one, then refills from the source; it keeps
 * buffer_offset_ so that Offset() maps any buffer pointer to a file offset. Token(), RestOfLine(),
 * ExpectLineEnd() and SkipToMarkerLine() advance cur_ over text and keep line_ and line_start_
 * current. record_open_ keeps token reading inside the current record's line. Failures go through
 * FailAt(), which reports line and column, or the byte offset once SetBinary() was called.
 */
#include "mesh/gmsh_cursor.h"

#include <algorithm>
#include <cstring>

#include "common/fatal_exit.h"
#include "common/file_open.h"

namespace sheet {
namespace {

// For in-memory bytes the source already starts at `skip`, clamped to the size, so a start past
// the end gives an empty source. A file is opened from its beginning, and the constructor reads
// past the skipped bytes itself.
InputSource OpenSource(const GmshSource& source, std::uint64_t skip) {
  if (source.bytes) {
    const std::string_view rest = source.bytes->substr(
        static_cast<std::size_t>(std::min<std::uint64_t>(skip, source.bytes->size())));
    return InputSource(rest, source.largest_read);
  }
  return InputSource(OpenInput(source.name.c_str()));
}

// The four separators of text tokens; every other byte, a NUL included, belongs to a token.
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The smallest buffer: tokens, lines and binary items must fit in it.
constexpr std::size_t kFirstCapacity = std::size_t{64} << 10;

}  // namespace

// Rebuilds the state a cursor had at `start`. For memory bytes OpenSource already skipped, so only
// buffer_offset_ is set; for a file the bytes before start.offset are read and dropped. The line
// and line start are taken from `start` as they are, since nothing before it is scanned.
GmshCursor::GmshCursor(const GmshSource& source, const GmshPlace& start)
    : name_(source.name), source_(OpenSource(source, start.offset)) {
  known_size_ = source.bytes ? source.bytes->size() : source_.KnownSize();
  capacity_ = kFirstCapacity;
  // A source known to hold at most 64 KiB keeps the small buffer, e.g. a 10000-byte file gets
  // 65536 bytes; an unknown or larger size gets kBlockSize at once.
  if (known_size_ == InputSource::kUnknownSize || known_size_ > kFirstCapacity) {
    capacity_ = kBlockSize;
  }
  buffer_ = std::make_unique<unsigned char[]>(capacity_);
  // The buffer starts empty, so the first Ensure() reads.
  cur_ = end_ = buffer_.get();
  if (source.bytes) {
    // Uses the same clamp as OpenSource, so that Offset() gives true file offsets.
    buffer_offset_ = std::min<std::uint64_t>(start.offset, source.bytes->size());
  } else {
    SkipBytes(start.offset);
  }
  line_ = start.line;
  line_start_ = start.line_start;
  item_ = Here();
}

// Reads and drops up to `count` bytes in chunks no larger than the buffer, advancing
// buffer_offset_ so later offsets count them; a source that ends early stops the loop without a
// failure.
void GmshCursor::SkipBytes(std::uint64_t count) {
  while (count > 0) {
    const std::size_t got = source_.Read(
        buffer_.get(), static_cast<std::size_t>(std::min<std::uint64_t>(count, capacity_)), name_);
    if (got == 0) break;
    buffer_offset_ += got;
    count -= got;
  }
}

// Returns at once when enough bytes are there or the source has ended, so after source_done_ is
// set it never reads again and may return less than `want`.
std::size_t GmshCursor::Ensure(std::size_t want) {
  std::size_t have = static_cast<std::size_t>(end_ - cur_);
  if (have >= want || source_done_) return have;
  // Keep the unread bytes, at the front of a buffer large enough for `want`.
  if (want > capacity_) {
    // Growth at least doubles: with a 65536-byte buffer and want 100000, the new capacity is
    // 131072.
    const std::size_t capacity = std::max(want, capacity_ * 2);
    auto grown = std::make_unique<unsigned char[]>(capacity);
    if (have > 0) std::memcpy(grown.get(), cur_, have);
    // Taken before the pointers move, because the unread bytes at cur_ become buffer_[0].
    buffer_offset_ = Offset(cur_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  } else {
    buffer_offset_ = Offset(cur_);
    if (have > 0) std::memmove(buffer_.get(), cur_, have);
  }
  cur_ = buffer_.get();
  end_ = cur_ + have;
  // A read may return fewer bytes than asked (memory sources hand out at most largest_read), so it
  // loops; a read of 0 marks the end of the source.
  while (have < want && !source_done_) {
    const std::size_t got = source_.Read(end_, capacity_ - have, name_);
    if (got == 0) {
      source_done_ = true;
      break;
    }
    end_ += got;
    have += got;
  }
  return have;
}

// Inside an open record a line end is not skipped: cur_ stays on it, so Token() returns
// kLineEndToken. Refills when the buffer runs out, and returns false only when the source has no
// bytes left.
bool GmshCursor::SkipSpace() {
  for (;;) {
    while (cur_ < end_ && IsSpace(*cur_)) {
      if (*cur_ == '\n') {
        if (record_open_) return true;  // the record's line ends here
        ++line_;
        // The next line starts at the offset just past this '\n'.
        line_start_ = Offset(cur_) + 1;
      }
      ++cur_;
    }
    if (cur_ < end_) return true;
    if (Ensure(1) == 0) return false;
  }
}

std::string_view GmshCursor::Token() {
  if (!SkipSpace()) {
    item_ = Here();
    return {};
  }
  item_ = Here();
  if (*cur_ == '\n') return kLineEndToken;
  // From its first token on, the record is held to this line.
  record_open_ = true;
  std::size_t length = 0;
  for (;;) {
    // When the scan reaches the end of the buffer, Ensure(length + 1) fetches more and may move
    // the bytes, so the scan resumes from cur_ with the length found so far; it stops at a
    // separator, past kLongestToken, or when no more bytes come.
    const std::size_t have = static_cast<std::size_t>(end_ - cur_);
    while (length < have && !IsSpace(cur_[length])) ++length;
    if (length < have || length > kLongestToken) break;
    if (Ensure(length + 1) == length) break;  // the file ends with the token
  }
  // For an overlong token, its first characters are kept for FailExpected, and the rest is skipped
  // up to the next separator or the end of the source, refilling as needed.
  if (length > kLongestToken) {
    cut_token_start_.assign(reinterpret_cast<const char*>(cur_), kShownFoundLength + 1);
    cur_ += length;
    while ((cur_ < end_ || Ensure(1) > 0) && !IsSpace(*cur_)) ++cur_;
    return kCutToken;
  }
  const std::string_view token(reinterpret_cast<const char*>(cur_), length);
  cur_ += length;
  return token;
}

// The slow path of ExpectLineEnd: skips blanks, tabs and CRs across refills; anything else before
// the line end is read as a token and reported.
void GmshCursor::ExpectLineEndAfterBlanks(std::string_view after_what) {
  for (;;) {
    while (cur_ < end_ && (*cur_ == ' ' || *cur_ == '\t' || *cur_ == '\r')) ++cur_;
    if (cur_ < end_) break;
    if (Ensure(1) == 0) {  // the end of the file ends the line too
      record_open_ = false;
      return;
    }
  }
  if (*cur_ != '\n') {
    // Token() moves item_ to the offending token, so the failure points at it.
    const std::string_view found = Token();
    FailExpected("the end of the line after " + std::string(after_what), found);
  }
  ++cur_;
  ++line_;
  line_start_ = Offset(cur_);
  record_open_ = false;
}

// Searches for '\n' with memchr only over bytes not yet searched, refilling when the buffer holds
// none; a line longer than kLongestLine fails.
std::string_view GmshCursor::RestOfLine() {
  item_ = Here();
  std::size_t length = 0;
  for (;;) {
    const std::size_t have = static_cast<std::size_t>(end_ - cur_);
    const void* found = std::memchr(cur_ + length, '\n', have - length);
    if (found != nullptr) {
      length = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - cur_);
      break;
    }
    length = have;
    if (length > kLongestLine) FailAt(item_, "a line of more than 65536 characters");
    if (Ensure(length + 1) == length) break;  // the last line, without a line end
  }
  std::size_t text_length = length;
  // A CR right before the line end is dropped, so "abc\r\n" gives "abc".
  if (text_length > 0 && cur_[text_length - 1] == '\r') --text_length;
  const std::string_view text(reinterpret_cast<const char*>(cur_), text_length);
  cur_ += length;
  // The record ends with its line, whether or not a token of it was taken.
  record_open_ = false;
  // When cur_ equals end_ here, the file ended without a line end and the line count stays.
  if (cur_ < end_) {  // the line end
    ++cur_;
    ++line_;
    line_start_ = Offset(cur_);
  }
  return text;
}

// Called at the start of a line. A match needs a separator or the end of the file right after the
// marker, so "$EndNodesX" is not taken for "$EndNodes"; Ensure asks for enough to see the marker
// and the byte after it.
void GmshCursor::SkipToMarkerLine(std::string_view marker, std::string_view what) {
  // A failure points at the last item read before the skip, not at the end of the file.
  const GmshPlace start = item_;
  for (;;) {
    // At the start of a line: is it the marker, alone on its line?
    const std::size_t have = Ensure(marker.size() + 2);
    if (have >= marker.size() && std::memcmp(cur_, marker.data(), marker.size()) == 0 &&
        (have == marker.size() || IsSpace(cur_[marker.size()]))) {
      item_ = Here();
      cur_ += marker.size();
      // Anything but blanks after the marker on its line fails.
      ExpectLineEnd(marker);
      return;
    }
    // On to the next line.
    for (;;) {
      // Moves to just past the next '\n'; when the buffer holds none it is consumed and refilled,
      // and an empty source means the marker never came.
      const void* found = std::memchr(cur_, '\n', static_cast<std::size_t>(end_ - cur_));
      if (found != nullptr) {
        cur_ = static_cast<unsigned char*>(const_cast<void*>(found)) + 1;
        ++line_;
        line_start_ = Offset(cur_);
        break;
      }
      cur_ = end_;
      if (Ensure(1) == 0) {
        FailAt(start,
               "the file ends inside " + std::string(what) + ", before its " + std::string(marker));
      }
    }
  }
}

// Binary places report line and column 0 and put the byte offset in the message. Text places give
// a 1-based column, e.g. offset 105 on a line starting at 100 is column 6.
void GmshCursor::FailAt(const GmshPlace& place, const std::string& message) const {
  if (binary_) FatalExit({name_, 0, 0, "byte " + std::to_string(place.offset) + ": " + message});
  FatalExit({name_, place.line, static_cast<long>(place.offset - place.line_start) + 1, message});
}

void GmshCursor::FailExpected(std::string_view what, std::string_view found) const {
  // A kCutToken is told apart by its data pointer, not its text, and the stored first characters
  // of the long token are shown instead.
  const std::string_view shown = found.data() == kCutToken.data() ? cut_token_start_ : found;
  FailAt(item_, "expected " + std::string(what) + ", found " + DescribeFound(shown));
}

}  // namespace sheet
