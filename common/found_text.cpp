/*
 * Builds the quoted, escaped and length-capped description of the text a reader found, for use in
 * failure messages.
 */
#include "common/found_text.h"

namespace sheet {

std::string DescribeFound(std::string_view found) {
  if (found.empty()) return "end of file";
  // Only the first byte is checked; a line end further in is escaped inside the quotes.
  if (found.front() == '\n') return "a line end";
  std::string text = "\"";
  for (const char c : found.substr(0, kShownFoundLength)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      text += "\\x";
      // High nibble first, then the low one: a tab (0x09) becomes \x09.
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    } else {
      text += c;
    }
  }
  // The ellipsis goes inside the closing quote.
  if (found.size() > kShownFoundLength) text += "...";
  return text + "\"";
}

}  // namespace sheet
