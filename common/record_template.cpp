/*
 * Writes text in pieces: each run before an LF, then CR LF in its place, then the rest.
 */
#include "common/record_template.h"

namespace sheet {

void WriteTextValue(OutputFile& out, std::string_view text) {
  for (std::size_t line_end; (line_end = text.find('\n')) != std::string_view::npos;) {
    out.Write(text.substr(0, line_end));
    out.Write("\r\n");
    text.remove_prefix(line_end + 1);
  }
  out.Write(text);
}

}  // namespace sheet
