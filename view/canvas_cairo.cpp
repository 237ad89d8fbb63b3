/*
 * Implements the canvas with cairo, one surface per picture: an image surface for PNG, or an SVG
 * or PDF surface that streams its bytes to the output through a Sink. A single cairo context draws
 * on it, with every call passed straight through in pixel coordinates. Failures reach the caller
 * only through Require. Finish must come last: it checks the context, drops it, then writes the
 * PNG or finishes the vector surface.
 */
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <exception>
#include <new>
#include <string_view>

#include "common/fatal_exit.h"
#include "view/canvas.h"

namespace sheet {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Where cairo's bytes go: the output, with a failure kept to be thrown once
// cairo has returned (an exception must not cross cairo's C frames).
struct Sink {
  OutputFile* out;
  // The first exception thrown by a write. Once it is set, every later write fails at once, so the
  // output never gets bytes after a gap.
  std::exception_ptr failure;
};

// cairo's write callback, whose closure is the Sink passed when the stream or PNG write began. An
// exception from the output is caught and kept here, and cairo sees only CAIRO_STATUS_WRITE_ERROR.
cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  if (sink->failure) return CAIRO_STATUS_WRITE_ERROR;
  try {
    sink->out->Write(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (...) {
    sink->failure = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// A kept write failure is checked before cairo's status, because that status is then only the
// WRITE_ERROR this sink returned. Out of memory becomes std::bad_alloc; any other status goes to
// FatalExit.
void Require(cairo_status_t status, const Sink& sink, const std::string& name) {
  if (sink.failure) std::rethrow_exception(sink.failure);
  if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  if (status != CAIRO_STATUS_SUCCESS) {
    FatalExit({name, 0, 0, std::string("cannot draw: ") + cairo_status_to_string(status)});
  }
}

class CairoCanvas final : public Canvas {
 public:
  CairoCanvas(PictureFormat format, int width, int height, OutputFile& out, const std::string& name)
      : format_(format), name_(name), sink_{&out, nullptr} {
    switch (format) {
      case PictureFormat::png:
        target_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        break;
      case PictureFormat::svg:
        target_.reset(cairo_svg_surface_create_for_stream(
            WriteToSink, &sink_, width * kPointsPerPixel, height * kPointsPerPixel));
        cairo_svg_surface_set_document_unit(target_.get(), CAIRO_SVG_UNIT_PT);
        break;
      case PictureFormat::pdf:
        target_.reset(cairo_pdf_surface_create_for_stream(
            WriteToSink, &sink_, width * kPointsPerPixel, height * kPointsPerPixel));
        break;
    }
    // cairo hands back an error object rather than null when a surface cannot be made, so its
    // status is checked before a context is created on it.
    Require(cairo_surface_status(target_.get()), sink_, name_);
    context_.reset(cairo_create(target_.get()));
    cr_ = context_.get();
    // Drawn in pixels everywhere; a page in points.
    if (format != PictureFormat::png) cairo_scale(cr_, kPointsPerPixel, kPointsPerPixel);
    // Butt caps: a round cap on each of many short pieces costs much more
    // than the piece itself.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  }

  void SetColour(Rgb c, double alpha) override {
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
  }
  void SetLineWidth(double width) override { cairo_set_line_width(cr_, width); }
  void MoveTo(Point2 p) override { cairo_move_to(cr_, p.x, p.y); }
  void LineTo(Point2 p) override { cairo_line_to(cr_, p.x, p.y); }
  void ClosePath() override { cairo_close_path(cr_); }
  void Fill() override { cairo_fill(cr_); }
  void Stroke() override { cairo_stroke(cr_); }
  void Paint() override { cairo_paint(cr_); }

  void SetFont(double size, bool bold) override {
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
  }
  double TextWidth(const std::string& text) override {
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }
  void Text(Point2 baseline, const std::string& text) override {
    cairo_move_to(cr_, baseline.x, baseline.y);
    cairo_show_text(cr_, text.c_str());
    // Clears the current point that cairo_show_text leaves at the text's end, so that a later
    // LineTo without a MoveTo does not draw from there.
    cairo_new_path(cr_);
  }

  void Pixels(const std::uint32_t* pixels, int width, int height, int stride, int x,
              int y) override {
    // cairo reads the pixels only: they are not written through this.
    Surface image(cairo_image_surface_create_for_data(
                      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels)),
                      CAIRO_FORMAT_ARGB32, width, height, stride),
                  cairo_surface_destroy);
    Require(cairo_surface_status(image.get()), sink_, name_);
    cairo_set_source_surface(cr_, image.get(), x, y);
    // Nearest-neighbour sampling keeps each plot pixel a sharp square, even where the SVG or PDF
    // scale would otherwise interpolate between pixels.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    // Resets the source to plain black, so the pattern no longer refers to the caller's pixels
    // once this call returns.
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }

  // Clip saves the state and Unclip restores it, so each Clip needs exactly one Unclip. Colour,
  // line width and font set in between are undone too.
  void Clip(const Box& box) override {
    cairo_save(cr_);
    cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
    cairo_clip(cr_);
  }
  void Unclip() override { cairo_restore(cr_); }

  void Finish() override {
    Require(cairo_status(cr_), sink_, name_);
    context_.reset();
    cr_ = nullptr;
    if (format_ == PictureFormat::png) {
      Require(cairo_surface_write_to_png_stream(target_.get(), WriteToSink, &sink_), sink_, name_);
    } else {
      // Finishing flushes the vector surface's remaining bytes through WriteToSink, and its status
      // then reports any write error.
      cairo_surface_finish(target_.get());
      Require(cairo_surface_status(target_.get()), sink_, name_);
    }
  }

 private:
  PictureFormat format_;
  std::string name_;
  Sink sink_;
  Surface target_{nullptr, cairo_surface_destroy};
  Context context_{nullptr, cairo_destroy};
  cairo_t* cr_ = nullptr;
};

}  // namespace

std::unique_ptr<Canvas> MakeCanvas(PictureFormat format, int width, int height, OutputFile& out,
                                   const std::string& name) {
  return std::make_unique<CairoCanvas>(format, width, height, out, name);
}

}  // namespace sheet
