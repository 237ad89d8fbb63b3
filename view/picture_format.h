// The picture's file formats, chosen by the name's ending. A build with
// cairo draws all three; the Windows build, with GDI+, PNG alone.
#pragma once

namespace sheet {

enum class PictureFormat { png, svg, pdf };

// Whether this build draws pictures in `format`.
bool PictureFormatDrawn(PictureFormat format);

}  // namespace sheet
