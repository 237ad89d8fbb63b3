#include "view/canvas_text.h"

#include <algorithm>

namespace sheet {

void TextUpTo(Canvas& c, Point2 at, const std::string& text, double size, double right,
              double smallest, bool bold) {
  c.SetFont(size, bold);
  const double room = right - at.x;
  const double width = c.TextWidth(text);
  if (width <= room || room <= 0) {
    c.Text(at, text);
    return;
  }
  // A little below the exact ratio: hinted advances do not scale exactly.
  size = std::max(smallest * size, 0.97 * size * room / width);
  c.SetFont(size, bold);
  std::string shown = text;
  const std::string ellipsis = "\u2026";
  while (shown != ellipsis && c.TextWidth(shown) > room) {
    // Drop the last character (with its UTF-8 continuation bytes) and end
    // in an ellipsis.
    if (shown.ends_with(ellipsis)) shown.resize(shown.size() - ellipsis.size());
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
      shown.pop_back();
    }
    if (!shown.empty()) shown.pop_back();
    shown += ellipsis;
  }
  c.Text(at, shown);
}

}  // namespace sheet
