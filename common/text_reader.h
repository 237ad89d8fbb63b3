// TextReader: a text input file read in large blocks, with the text-file
// rules of every .csv, .msh and .txt file applied as the bytes arrive:
// CR LF is one line end ('\n'), a lone LF is a line end, a lone CR is an
// ordinary character, and a byte 0x1A ends the file.
//
// The scanners work directly on the window [cur(), end()) of translated
// bytes; Fill() widens the window. No field or line read asks for more than a
// few dozen characters (a long token is read through the window piece by
// piece), so the buffer keeps its size whatever the input; only an explicit
// Fill() of more than the buffer holds grows it. Line and column are not
// counted per character: Position() works them out from the line ends seen,
// only when a diagnostic needs them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/found_text.h"
#include "common/input_source.h"

namespace sheet {

struct TextPosition {
  long line = 1;    // 1-based
  long column = 1;  // 1-based, in characters of the translated text
};

// What a failed read found, for its message: where, and what stood there.
struct FoundText {
  TextPosition position;
  std::string description;
};

class TextReader {
 public:
  static constexpr int kEnd = -1;
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  // Reads the open descriptor fd, which the reader closes.
  TextReader(int fd, std::string name);
  // Reads the given bytes, which must outlive the reader (tests, fuzzing).
  // Each read takes at most `largest_read` of them, so that a test can put
  // the ends of blocks where a file's reads might leave them.
  TextReader(std::string_view bytes, std::string name, std::size_t largest_read = kBlockSize);
  TextReader(std::string&& bytes, std::string name) = delete;  // would dangle
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  const std::string& name() const { return name_; }

  // The next character as an unsigned byte value, or kEnd.
  int Peek() {
    if (cur_ == end_ && Fill(1) == 0) return kEnd;
    return static_cast<unsigned char>(*cur_);
  }
  int Get() {
    if (cur_ == end_ && Fill(1) == 0) return kEnd;
    return static_cast<unsigned char>(*cur_++);
  }

  // The window of translated characters not yet consumed.
  const char* cur() const { return cur_; }
  const char* end() const { return end_; }
  void Consume(std::size_t count) { cur_ += count; }
  void ConsumeTo(const char* position) { cur_ = const_cast<char*>(position); }

  // Makes at least `want` characters available in the window unless the file
  // ends first; returns how many are available. Pointers into the window are
  // invalid afterwards.
  std::size_t Fill(std::size_t want);

  // Line and column of cur().
  TextPosition Position() const;
  // What stands at cur(), for a diagnostic (DescribeFound): "end of file",
  // "a line end", or the next field in quotes ("\"COIL\"").
  std::string DescribeNext();
  // The same description of `next`, the characters at hand: the field they
  // start with ends at a line end, or at a blank or comma after its first
  // character. kDescribedLength of them tell whether there are more than
  // a message shows.
  static constexpr std::size_t kDescribedLength = kShownFoundLength + 1;
  static std::string Describe(std::string_view next);

  // A numeric read that consumes a token too long to keep in the window and
  // then rejects it notes here where the token began and how DescribeNext()
  // would have shown it there, so that the failure message still points at
  // the token. The next numeric read drops the note.
  void NoteRejectedToken(FoundText token) { rejected_token_ = std::move(token); }
  void DropRejectedToken() { rejected_token_.reset(); }
  const std::optional<FoundText>& rejected_token() const { return rejected_token_; }

 private:
  void DiscardConsumed();
  void Translate(char* raw, std::size_t count);

  std::string name_;
  InputSource source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  bool pending_cr_ = false;  // a raw CR at the end of a block, not yet judged
  bool source_done_ = false;
  long base_line_ = 1;    // line of buffer_[0]
  long base_column_ = 0;  // characters before buffer_[0] on that line
  std::optional<FoundText> rejected_token_;
};

}  // namespace sheet
