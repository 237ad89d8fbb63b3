/*
 * Reads a text source one line at a time and splits each line into comma-separated fields, keeping
 * the line number and each field's column for messages. Next numbers the line, gathers its
 * characters up to '\n' or the end, and hands the text to Split. Split walks the text once,
 * skipping blanks, undoing quoted fields and trimming plain ones. A line that is too long or a
 * malformed quote ends the run through FatalExit.
 */
#include "formats/sheet_rows.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/fatal_exit.h"

namespace sheet {
namespace {

// A row is a few short names and numbers; a longer line is not a sheet row.
constexpr std::size_t kLongestLine = 4096;

}  // namespace

SheetRows::SheetRows(const TextSource& source, std::string row_is)
    : reader_(source.Open()), file_(source.name()), row_is_(std::move(row_is)) {}

bool SheetRows::Next(SheetRow& row) {
  // Peeking first means a file that ends in '\n' yields no extra empty row after its last line.
  if (reader_.Peek() == TextReader::kEnd) return false;
  row.line = ++line_;
  row.fields.clear();
  std::string text;
  for (int c = reader_.Get(); c != TextReader::kEnd && c != '\n'; c = reader_.Get()) {
    // The check comes before the push, so a line of exactly kLongestLine characters passes. The
    // next character is reported at column kLongestLine + 1.
    if (text.size() == kLongestLine) {
      FatalExit(
          {file_, line_, static_cast<long>(kLongestLine) + 1,
           "the line is longer than " + std::to_string(kLongestLine) + " characters: " + row_is_});
    }
    text.push_back(static_cast<char>(c));
  }
  Split(text, row);
  return true;
}

// Trailing empty fields are dropped after the split. So "a,," gives ["a"], and an empty line gives
// no fields at all.
void SheetRows::Split(const std::string& text, SheetRow& row) const {
  std::size_t at = 0;
  while (true) {
    SheetField field;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // The column is 1-based and counts leading blanks: in " a" the field is at column 2.
    field.column = static_cast<long>(at) + 1;
    if (at < text.size() && text[at] == '"') {
      std::size_t k = at + 1;
      while (true) {
        if (k >= text.size()) {
          FatalExit({file_, row.line, static_cast<long>(at) + 1,
                     "the quoted field has no closing quote on its line"});
        }
        if (text[k] == '"') {
          // A doubled quote stands for one quote: "a""b" yields a"b.
          if (k + 1 < text.size() && text[k + 1] == '"') {
            field.text.push_back('"');
            k += 2;
            continue;
          }
          ++k;
          break;
        }
        field.text.push_back(text[k++]);
      }
      while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
      // After the closing quote, only blanks may stand before the ',' or the line end.
      if (k < text.size() && text[k] != ',') {
        FatalExit({file_, row.line, static_cast<long>(k) + 1,
                   "expected ',' after the quoted field, found " +
                       TextReader::Describe(std::string_view(text).substr(k))});
      }
      at = k;
    } else {
      // Without a ',' the field runs to the line end; find's npos is clamped to the text size.
      const std::size_t end = std::min(text.find(',', at), text.size());
      std::size_t last = end;
      while (last > at && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
      field.text = text.substr(at, last - at);
      at = end;
    }
    row.fields.push_back(std::move(field));
    // A line ending in ',' goes round once more and adds an empty field, which the trim removes.
    if (at >= text.size()) break;
    ++at;  // the ','
  }
  while (!row.fields.empty() && row.fields.back().text.empty()) row.fields.pop_back();
}

std::string FoundField(const SheetField& field) {
  return field.text.empty() ? "an empty field" : TextReader::Describe(field.text);
}

}  // namespace sheet
