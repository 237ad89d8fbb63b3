#include "formats/spreadsheet_habits.h"

#include <algorithm>
#include <string_view>

namespace sheet {
namespace {

// Enough of a line to judge it by; a sheet's rows are far shorter.
constexpr std::size_t kLineKept = 4096;
// Enough of a sheet's start to judge its separators by.
constexpr std::size_t kStartJudged = 16384;

bool BeginsWithByteOrderMark(TextReader& sheet) {
  if (sheet.Fill(3) < 3) return false;
  return std::string_view(sheet.cur(), 3) == "\xEF\xBB\xBF";
}

// Line `number` (from 1), without its line end, at most kLineKept
// characters; empty when the sheet ends before it.
std::string LineOf(TextReader& sheet, long number) {
  for (long line = 1; line < number;) {
    const int c = sheet.Get();
    if (c == TextReader::kEnd) return {};
    if (c == '\n') ++line;
  }
  std::string text;
  for (int c = sheet.Get(); c != TextReader::kEnd && c != '\n' && text.size() < kLineKept;
       c = sheet.Get()) {
    text += static_cast<char>(c);
  }
  return text;
}

}  // namespace

std::string SpreadsheetHabitAdvice(TextReader& sheet, const FailureReason& reason) {
  if (reason.line == 1 && BeginsWithByteOrderMark(sheet)) {
    return "the file begins with a UTF-8 byte order mark: save the sheet as CSV without a byte "
           "order mark (\"CSV\", not \"CSV UTF-8\")";
  }
  // Separators are judged over the sheet's first lines, since a read that
  // looks for a ',' may run to the end of the file.
  const std::size_t available = sheet.Fill(kStartJudged);  // moves the window: first
  const std::string_view start(sheet.cur(), available);
  if (std::count(start.begin(), start.end(), ';') > std::count(start.begin(), start.end(), ',')) {
    return "the fields are separated by ';', as spreadsheets set up for a decimal comma save "
           "them: save the sheet as CSV with ',' between fields and '.' as the decimal point";
  }
  const std::string line = LineOf(sheet, reason.line);
  const std::size_t column = static_cast<std::size_t>(std::max(reason.column, 1L)) - 1;
  const std::string_view rest = column < line.size() ? std::string_view(line).substr(column) : "";
  const bool only_empty_cells = rest.find(',') != std::string_view::npos &&
                                rest.find_first_not_of(", \t") == std::string_view::npos;
  if (only_empty_cells) {
    return "the row ends in empty cells, as a spreadsheet pads every row to the widest: delete "
           "the cells after each row's last value (or the empty columns) before saving";
  }
  return {};
}

}  // namespace sheet
