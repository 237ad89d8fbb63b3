// GmshCursor: the bytes of a Gmsh mesh file, read front to back in large
// blocks, as the two kinds of content that a Gmsh file mixes: text (section
// names, counts, the whole of an ASCII file), read as tokens and lines, and
// binary blocks, taken as they stand. Nothing is translated, so a CR or a
// 0x1A byte inside binary data is data.
//
// Every failure names the file and a place in it: line and column while the
// file is read as text, the byte offset once it is known to be binary (lines
// mean nothing across binary data).
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/found_text.h"
#include "common/input_source.h"

namespace sheet {

// Where a Gmsh file comes from: the file of that name in the working
// directory, or bytes in memory (tests, fuzzing), which are then handed out
// at most `largest_read` at a time.
struct GmshSource {
  std::string name;
  std::optional<std::string_view> bytes;
  std::size_t largest_read = InputSource::kUnknownSize;
};

// A place in the file: its byte offset, and its line and the offset at which
// that line starts, for a text position.
struct GmshPlace {
  std::uint64_t offset = 0;
  long line = 1;
  std::uint64_t line_start = 0;
};

class GmshCursor {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  // The longest token and line the cursor hands out.
  static constexpr std::size_t kLongestToken = 256;
  static constexpr std::size_t kLongestLine = std::size_t{64} << 10;

  // Opens the source (a file: OpenInput, FatalExit when it cannot) and moves
  // to `start`, a place an earlier cursor over the same source handed out.
  explicit GmshCursor(const GmshSource& source, const GmshPlace& start = {});
  GmshCursor(const GmshCursor&) = delete;
  GmshCursor& operator=(const GmshCursor&) = delete;

  const std::string& name() const { return name_; }
  // The size of the whole file, where known (always for a regular file).
  std::size_t KnownSize() const { return known_size_; }

  // From here on places are byte offsets.
  void SetBinary() { binary_ = true; }
  bool binary() const { return binary_; }

  GmshPlace Here() const { return {Offset(cur_), line_, line_start_}; }
  // Where the last token or binary item began: what a failure points at.
  const GmshPlace& ItemPlace() const { return item_; }

  // ---- text ----
  // The next token: blanks, tabs, CRs and line ends skipped, then the bytes
  // up to the next of them. Empty at the end of the file; kCutToken for a
  // token longer than kLongestToken, which is skipped whole (a failure
  // shows its first characters).
  //
  // A text record (a node, an element, a header) lies on one line: once a
  // record has a token, the next tokens are taken from its line only, and
  // its line end is kLineEndToken, until ExpectLineEnd() or RestOfLine()
  // ends the record.
  std::string_view Token();
  static constexpr std::string_view kCutToken = "a token of more than 256 characters";
  static constexpr std::string_view kLineEndToken = "\n";
  // The rest of the line must be blank: consumes it and its line end (or
  // finds the end of the file). Fails "expected the end of the line after
  // WHAT, found ...".
  void ExpectLineEnd(std::string_view after_what) {
    if (cur_ < end_ && *cur_ == '\n') [[likely]] {
      ++cur_;
      ++line_;
      line_start_ = Offset(cur_);
      record_open_ = false;
      return;
    }
    ExpectLineEndAfterBlanks(after_what);
  }
  // The rest of the current line without its line end (and a CR before it);
  // consumes the line end.
  std::string_view RestOfLine();
  // Fast paths of the numbers of text records: the next token read straight
  // from the buffer as an unsigned integer of at most 19 digits, or a finite
  // real. True with the value when that worked; false when it did not, with
  // nothing of the token consumed, so that the caller reads it with Token()
  // and says what is wrong with it (or it lies across the end of the buffer).
  bool TryUnsigned(std::uint64_t& value) {
    unsigned char* start = SkipBlanksInBuffer();
    if (start == nullptr) return false;
    std::uint64_t number = 0;
    unsigned char* p = start;
    for (unsigned digit; p < end_ && (digit = static_cast<unsigned>(*p) - '0') <= 9; ++p) {
      number = number * 10 + digit;
    }
    if (p == start || p == end_ || p - start > 19 || !IsTokenEnd(*p)) return false;
    Accept(start, p);
    value = number;
    return true;
  }
  bool TryReal(double& value) {
    unsigned char* start = SkipBlanksInBuffer();
    if (start == nullptr) return false;
    const char* first = reinterpret_cast<const char*>(start);
    const auto [last, error] = std::from_chars(first, reinterpret_cast<const char*>(end_), value);
    auto* p = reinterpret_cast<unsigned char*>(const_cast<char*>(last));
    if (error != std::errc() || p == end_ || !IsTokenEnd(*p) || !std::isfinite(value)) return false;
    Accept(start, p);
    return true;
  }

  // Moves past the line that starts with `marker` alone (the end marker of a
  // section that is not read); fails when the file ends first, naming `what`.
  void SkipToMarkerLine(std::string_view marker, std::string_view what);

  // ---- binary ----
  // The next `size` bytes (at most kBlockSize), valid until the next call;
  // fails "the file ends inside WHAT" when fewer remain.
  template <typename What>
  const unsigned char* Take(std::size_t size, const What& what) {
    item_ = Here();
    if (static_cast<std::size_t>(end_ - cur_) < size && Ensure(size) < size) [[unlikely]] {
      FailAt(item_, "the file ends inside " + DescribeWhat(what));
    }
    const unsigned char* item = cur_;
    cur_ += size;
    return item;
  }

  // ---- failures ----
  [[noreturn]] void FailAt(const GmshPlace& place, const std::string& message) const;
  [[noreturn]] void FailAtItem(const std::string& message) const { FailAt(item_, message); }
  // "expected WHAT, found TOKEN" at the last token, `found` as Token()
  // returned it, described by DescribeFound.
  [[noreturn]] void FailExpected(std::string_view what, std::string_view found) const;

  // Closes the file now rather than at destruction.
  void Close() { source_.Close(); }

 private:
  std::uint64_t Offset(const unsigned char* at) const {
    return buffer_offset_ + static_cast<std::uint64_t>(at - buffer_.get());
  }
  // Makes at least `want` bytes available from cur_; returns how many are.
  std::size_t Ensure(std::size_t want);
  void SkipBytes(std::uint64_t count);
  // Skips blanks, tabs, CRs and line ends; false at the end of the file.
  bool SkipSpace();
  void ExpectLineEndAfterBlanks(std::string_view after_what);
  static bool IsTokenEnd(unsigned char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
  }
  // Skips what Token() would skip, within the buffer; the start of the next
  // token, or nullptr when Token() must take over.
  unsigned char* SkipBlanksInBuffer() {
    for (unsigned char* p = cur_; p < end_; ++p) {
      const unsigned char c = *p;
      if (c == ' ' || c == '\t' || c == '\r') continue;
      if (c != '\n') {
        cur_ = p;
        return p;
      }
      if (record_open_) return nullptr;
      ++line_;
      line_start_ = Offset(p) + 1;
      cur_ = p + 1;
    }
    cur_ = end_;
    return nullptr;
  }
  void Accept(unsigned char* start, unsigned char* end) {
    item_ = {Offset(start), line_, line_start_};
    cur_ = end;
    record_open_ = true;
  }

  std::string name_;
  InputSource source_;
  std::size_t known_size_ = InputSource::kUnknownSize;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t capacity_ = 0;
  unsigned char* cur_ = nullptr;
  unsigned char* end_ = nullptr;
  std::uint64_t buffer_offset_ = 0;  // offset of buffer_[0] in the file
  bool source_done_ = false;
  bool binary_ = false;
  bool record_open_ = false;  // a token of the current line's record was taken
  long line_ = 1;
  std::uint64_t line_start_ = 0;
  GmshPlace item_;
  std::string cut_token_start_;  // the first characters of the last kCutToken
};

}  // namespace sheet
