// The rows of one of our own sheets (Bnd.csv, Machine.csv, a sweep table),
// as a spreadsheet saves them: comma-separated fields, blanks around a field
// not counted, empty fields after the last dropped (a spreadsheet pads rows
// to the widest), fields quoted ("a, b") with a quote doubled inside. Each
// field keeps its column, for messages at FILE:LINE:COLUMN.
#pragma once

#include <string>
#include <vector>

#include "common/text_reader.h"
#include "common/text_source.h"

namespace sheet {

struct SheetField {
  std::string text;  // blanks at both ends dropped, quotes undone
  long column = 0;   // of its first character that is not a blank
};

struct SheetRow {
  long line = 0;
  std::vector<SheetField> fields;  // without the empty ones after the last
};

class SheetRows {
 public:
  // `row_is`: what a row holds, said when a line is too long to be one
  // ("a boundary row is a curve's name, ...").
  SheetRows(const TextSource& source, std::string row_is);

  // The next line's fields; false at the end of the sheet. FatalExit on a
  // line too long or a quote left open.
  bool Next(SheetRow& row);

  const std::string& file() const { return file_; }

 private:
  void Split(const std::string& text, SheetRow& row) const;

  TextReader reader_;
  std::string file_;
  std::string row_is_;
  long line_ = 0;
};

// "an empty field", or the field's text as messages quote it.
std::string FoundField(const SheetField& field);

}  // namespace sheet
