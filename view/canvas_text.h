// Texts on a canvas that must end before a place: a legend's lines, a title.
#pragma once

#include <string>

#include "view/canvas.h"

namespace sheet {

// Text at `size`, or smaller so that it ends before `right`; at `smallest`
// of `size` a text still too long is cut, and ends in an ellipsis.
void TextUpTo(Canvas& c, Point2 at, const std::string& text, double size, double right,
              double smallest, bool bold = false);

}  // namespace sheet
