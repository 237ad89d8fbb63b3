// The surface the picture is drawn on, in pixels from its top left: paths of
// straight lines, filled or stroked; texts on a baseline; the plot's pixels
// laid in as they are. Everything the picture places is decided above this
// (view/picture.cpp, view/picture_layout.h), so that each backend draws the
// same picture from the same options:
//   cairo (view/canvas_cairo.cpp): PNG, SVG and PDF, on Linux;
//   GDI+ (view/canvas_gdiplus.cpp): PNG, on Windows, by Windows' own library.
// Lines have butt caps and mitre joins; a fill takes the nonzero rule. Texts
// are UTF-8 (view/picture_text.h makes them so), in a sans-serif face.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/output_file.h"
#include "view/colour_maps.h"
#include "view/contours.h"
#include "view/picture_format.h"
#include "view/picture_layout.h"

namespace sheet {

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetColour(Rgb colour, double alpha = 1.0) = 0;
  virtual void SetLineWidth(double width) = 0;

  // The path: figures begun by MoveTo; Fill and Stroke use it up.
  virtual void MoveTo(Point2 p) = 0;
  virtual void LineTo(Point2 p) = 0;
  virtual void ClosePath() = 0;
  void Rectangle(const Box& box) {
    MoveTo({box.x, box.y});
    LineTo({box.x + box.width, box.y});
    LineTo({box.x + box.width, box.y + box.height});
    LineTo({box.x, box.y + box.height});
    ClosePath();
  }
  virtual void Fill() = 0;
  virtual void Stroke() = 0;
  // The whole surface in the colour.
  virtual void Paint() = 0;

  // The font of the texts that follow: `size` pixels to the em.
  virtual void SetFont(double size, bool bold) = 0;
  // How far a text advances, in pixels.
  virtual double TextWidth(const std::string& text) = 0;
  virtual void Text(Point2 baseline, const std::string& text) = 0;

  // Lays `width` x `height` 32-bit ARGB pixels (premultiplied; clear ones
  // leave what is there), `stride` bytes a row, with their top left at the
  // whole pixel (x, y).
  virtual void Pixels(const std::uint32_t* pixels, int width, int height, int stride, int x,
                      int y) = 0;

  // Draws only inside the box until Unclip.
  virtual void Clip(const Box& box) = 0;
  virtual void Unclip() = 0;

  // Writes the picture to its output; nothing is drawn after it.
  virtual void Finish() = 0;
};

// A clear surface of width x height pixels for a picture in
// `format`, written to `out` (`name` for its messages).
std::unique_ptr<Canvas> MakeCanvas(PictureFormat format, int width, int height, OutputFile& out,
                                   const std::string& name);

// The pixels of a page of the picture's size in SVG and PDF, at 96 dpi.
inline constexpr double kPointsPerPixel = 72.0 / 96.0;

}  // namespace sheet
