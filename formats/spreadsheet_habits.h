// The habits of spreadsheets that make a saved sheet fail to read, named in
// the failure's message with what to do: a file that begins with a UTF-8 byte
// order mark, fields separated by ';' (spreadsheets set up for a decimal
// comma), and rows padded with empty cells up to the widest row. The failure
// and its place stay as they are; only the advice is added.
#pragma once

#include <string>

#include "common/fatal_exit.h"
#include "common/text_reader.h"
#include "common/text_source.h"

namespace sheet {

// The advice for `reason`, a failure at a line and column of the sheet that
// `sheet` reads from its start, or empty when no habit shows there.
std::string SpreadsheetHabitAdvice(TextReader& sheet, const FailureReason& reason);

// Runs `read`, which reads the sheet of `source`; a failure placed in that
// sheet gains the advice for the habit it shows, if any.
template <typename Read>
void ReadWithSpreadsheetAdvice(const TextSource& source, Read&& read) {
  try {
    read();
  } catch (const RunFailure& failure) {
    if (failure.reason().file != source.name() || failure.reason().line == 0) throw;
    TextReader again = source.Open();
    const std::string advice = SpreadsheetHabitAdvice(again, failure.reason());
    if (advice.empty()) throw;
    FailureReason reason = failure.reason();
    reason.message += ": " + advice;
    FatalExit(std::move(reason));
  }
}

}  // namespace sheet
