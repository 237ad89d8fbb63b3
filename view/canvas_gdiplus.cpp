// The canvas on Windows: GDI+, Windows' own 2D library (gdiplus.dll, also in
// Wine), through its flat C interface. The picture is drawn anti-aliased on a
// bitmap in memory whose pixels are ours, and encoded by GDI+'s own PNG
// encoder into a stream in memory, which then goes to the output.
//
// Coordinates are cairo's: shifted by half a pixel, a pixel's centre lies at
// (x + 0.5, y + 0.5), and a text is placed by its baseline, the font's
// ascent below the top of the box that GDI+ draws it in.
#include <objidl.h>
#include <windows.h>
// gdiplus.h after the Windows headers it needs.
#include <gdiplus.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/fatal_exit.h"
#include "view/canvas.h"

namespace sheet {
namespace {

namespace gp = Gdiplus;
namespace flat = Gdiplus::DllExports;

// Converts in two passes: the first call only measures the UTF-16 length, and the second fills the
// string. A measured length of zero or less gives an empty string.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  }
  return wide;
}

gp::ARGB Argb(Rgb c, double alpha) {
  // Alpha is clamped, then rounded to a byte: alpha 0.5 gives 127.5 + 0.5, truncated to 128. The
  // colour channels go in unscaled, as GDI+ colours are not premultiplied.
  const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
  return a << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// The bytes GDI+'s encoder writes, held in memory: an IStream of our own,
// so that no COM library is needed.
class MemoryStream final : public IStream {
 public:
  std::string bytes;

  // Answers only for the three interfaces it implements. AddRef does nothing, so the pointer
  // handed out carries no ownership.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(ISequentialStream) || id == __uuidof(IStream)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack of the one call that uses it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE Read(void* data, ULONG size, ULONG* read) override {
    // Copies what remains from the position, or nothing if a Seek put the position past the end.
    // For example, with 10 bytes, at_ 8 and size 5, it reads 2 bytes and returns S_FALSE.
    const std::size_t n = std::min<std::size_t>(size, bytes.size() - std::min(at_, bytes.size()));
    if (n > 0) std::memcpy(data, bytes.data() + at_, n);
    at_ += n;
    if (read != nullptr) *read = static_cast<ULONG>(n);
    return n == size ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG size, ULONG* written) override {
    try {
      // A write past the end grows the buffer. resize fills any gap left by an earlier Seek past
      // the end with zero bytes.
      if (bytes.size() < at_ + size) bytes.resize(at_ + size);
    } catch (...) {
      // No exception may leave a COM method, so running out of memory becomes a storage error for
      // GDI+ to report.
      return STG_E_MEDIUMFULL;
    }
    std::memcpy(bytes.data() + at_, data, size);
    at_ += size;
    if (written != nullptr) *written = size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override {
    // Only SET and CUR are told apart; any other origin counts from the current size, as
    // STREAM_SEEK_END does.
    const long long base = origin == STREAM_SEEK_SET   ? 0
                           : origin == STREAM_SEEK_CUR ? static_cast<long long>(at_)
                                                       : static_cast<long long>(bytes.size());
    const long long to = base + move.QuadPart;
    // A seek before the start fails and leaves the position as it was. A seek past the end is
    // allowed, because Write fills the gap.
    if (to < 0) return STG_E_INVALIDFUNCTION;
    at_ = static_cast<std::size_t>(to);
    if (now != nullptr) now->QuadPart = at_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override {
    try {
      // The position is left unchanged, so it may now lie past the new end; Read and Write both
      // handle that case.
      bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (...) {
      return STG_E_MEDIUMFULL;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                   ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
    // Only the type and size are filled in. The name pointer stays null, so the caller has nothing
    // to free.
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = bytes.size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

 private:
  std::size_t at_ = 0;
};

class GdiplusCanvas final : public Canvas {
 public:
  GdiplusCanvas(int width, int height, OutputFile& out, const std::string& name)
      : name_(name),
        out_(out),
        width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {
    gp::GdiplusStartupInput input;
    // GDI+ must be started before any other GDI+ call. started_ tells the destructor whether to
    // shut it down.
    Require(gp::GdiplusStartup(&token_, &input, nullptr));
    started_ = true;
    // The bitmap is made over pixels_, premultiplied, with a stride of 4 * width, so pixels_ must
    // keep its size and place while bitmap_ lives. The premultiplied format is the one Pixels lays
    // in and Over blends.
    Require(flat::GdipCreateBitmapFromScan0(width, height, 4 * width, PixelFormat32bppPARGB,
                                            reinterpret_cast<BYTE*>(pixels_.data()), &bitmap_));
    Require(flat::GdipGetImageGraphicsContext(bitmap_, &graphics_));
    Require(flat::GdipSetSmoothingMode(graphics_, gp::SmoothingModeAntiAlias));
    // GDI+ puts a pixel's centre at whole coordinates, cairo at half ones.
    // (PixelOffsetModeHalf would say the same, but Wine passes it over.)
    Require(flat::GdipSetPixelOffsetMode(graphics_, gp::PixelOffsetModeNone));
    // Prepended, the shift applies to drawing coordinates before any other transform. Moving every
    // point half a pixel up and left puts cairo's pixel centre (x + 0.5, y + 0.5) on GDI+'s whole
    // one.
    Require(flat::GdipTranslateWorldTransform(graphics_, -0.5f, -0.5f, gp::MatrixOrderPrepend));
    Require(flat::GdipSetTextRenderingHint(graphics_, gp::TextRenderingHintAntiAlias));
    gp::GpStringFormat* typographic = nullptr;
    Require(flat::GdipStringFormatGetGenericTypographic(&typographic));
    // GDI+ shares the generic typographic format, so the flags are set on a clone. That format
    // also has none of the padding the default one adds around texts.
    Require(flat::GdipCloneStringFormat(typographic, &format_));
    // Text draws into a zero-sized box, so it must neither wrap nor clip. Trailing spaces are
    // measured so that TextWidth gives an advance, as cairo does.
    Require(flat::GdipSetStringFormatFlags(
        format_, gp::StringFormatFlagsNoWrap | gp::StringFormatFlagsNoClip |
                     gp::StringFormatFlagsMeasureTrailingSpaces));
    family_ = SansSerif();
  }

  ~GdiplusCanvas() override {
    // Freed in the reverse order of creation: the graphics before the bitmap it draws on, and
    // everything before GdiplusShutdown.
    if (font_ != nullptr) flat::GdipDeleteFont(font_);
    if (family_ != nullptr) flat::GdipDeleteFontFamily(family_);
    if (bold_family_ != nullptr) flat::GdipDeleteFontFamily(bold_family_);
    if (format_ != nullptr) flat::GdipDeleteStringFormat(format_);
    if (graphics_ != nullptr) flat::GdipDeleteGraphics(graphics_);
    if (bitmap_ != nullptr) flat::GdipDisposeImage(bitmap_);
    if (started_) gp::GdiplusShutdown(token_);
  }
  GdiplusCanvas(const GdiplusCanvas&) = delete;
  GdiplusCanvas& operator=(const GdiplusCanvas&) = delete;

  void SetColour(Rgb c, double alpha) override { colour_ = Argb(c, alpha); }
  void SetLineWidth(double width) override { line_width_ = static_cast<float>(width); }

  void MoveTo(Point2 p) override {
    // Each MoveTo begins a new figure; Path later drops a figure that holds only this one point.
    figures_.push_back({});
    figures_.back().points.push_back(Float(p));
  }
  void LineTo(Point2 p) override {
    // A LineTo with no figure open starts one at its own point.
    if (figures_.empty()) figures_.push_back({});
    figures_.back().points.push_back(Float(p));
  }
  void ClosePath() override {
    if (!figures_.empty()) figures_.back().closed = true;
  }

  void Fill() override {
    gp::GpPath* path = Path();
    gp::GpSolidFill* brush = nullptr;
    Require(flat::GdipCreateSolidFill(colour_, &brush));
    // The status is kept so that the brush and path are deleted before Require can exit or throw.
    const gp::GpStatus status = flat::GdipFillPath(graphics_, brush, path);
    flat::GdipDeleteBrush(brush);
    flat::GdipDeletePath(path);
    Require(status);
  }
  void Stroke() override {
    gp::GpPath* path = Path();
    gp::GpPen* pen = nullptr;
    Require(flat::GdipCreatePen1(colour_, line_width_, gp::UnitPixel, &pen));
    // GDI+ pens already have flat caps, like cairo's butt caps; only the join needs setting to
    // mitre.
    flat::GdipSetPenLineJoin(pen, gp::LineJoinMiter);
    const gp::GpStatus status = flat::GdipDrawPath(graphics_, pen, path);
    flat::GdipDeletePen(pen);
    flat::GdipDeletePath(path);
    Require(status);
  }
  void Paint() override {
    // The world transform shifts this rectangle to -0.5 .. width - 0.5, which under
    // PixelOffsetModeNone is exactly the area of every pixel.
    Rectangle({0.0, 0.0, 1.0 * width_, 1.0 * height_});
    Fill();
  }

  void SetFont(double size, bool bold) override {
    // The font is cached: asking again for the same size and weight keeps the current one.
    if (font_ != nullptr && size == font_size_ && bold == bold_) return;
    if (font_ != nullptr) flat::GdipDeleteFont(font_);
    font_ = nullptr;
    // The bold family is a second handle on the same face, made the first time it is needed.
    gp::GpFontFamily* family = bold ? BoldFamily() : family_;
    Require(flat::GdipCreateFont(family, static_cast<float>(size),
                                 bold ? gp::FontStyleBold : gp::FontStyleRegular, gp::UnitPixel,
                                 &font_));
    font_size_ = size;
    bold_ = bold;
    UINT16 em = 0, ascent = 0;
    const int style = bold ? gp::FontStyleBold : gp::FontStyleRegular;
    Require(flat::GdipGetEmHeight(family, style, &em));
    Require(flat::GdipGetCellAscent(family, style, &ascent));
    // Converts the ascent from design units to pixels. For example, size 12, em 1000 and ascent
    // 800 give 9.6. An em of zero falls back to the whole size.
    ascent_ = em > 0 ? size * ascent / em : size;
  }
  // SetFont must have been called first, because font_ is used as it stands. The text is measured
  // in a very large box so nothing wraps or is cut, and the measured width is the advance,
  // trailing spaces included.
  double TextWidth(const std::string& text) override {
    const std::wstring wide = Wide(text);
    if (wide.empty()) return 0.0;
    const gp::RectF room(0.0f, 0.0f, 1e6f, 1e6f);
    gp::RectF bounds;
    Require(flat::GdipMeasureString(graphics_, wide.c_str(), static_cast<INT>(wide.size()), font_,
                                    &room, format_, &bounds, nullptr, nullptr));
    return bounds.Width;
  }
  void Text(Point2 baseline, const std::string& text) override {
    const std::wstring wide = Wide(text);
    if (wide.empty()) return;
    // GDI+ places a text by the top of its box, so the top is the baseline less the ascent that
    // SetFont computed.
    const gp::RectF box(static_cast<float>(baseline.x), static_cast<float>(baseline.y - ascent_),
                        0.0f, 0.0f);
    gp::GpSolidFill* brush = nullptr;
    Require(flat::GdipCreateSolidFill(colour_, &brush));
    const gp::GpStatus status = flat::GdipDrawString(
        graphics_, wide.c_str(), static_cast<INT>(wide.size()), font_, &box, format_, brush);
    flat::GdipDeleteBrush(brush);
    Require(status);
  }

  // Laid straight into the bitmap's pixels, which are ours: exact, as the
  // plot's pixels must be, whatever GDI+ would make of an image drawn.
  void Pixels(const std::uint32_t* pixels, int width, int height, int stride, int x,
              int y) override {
    // Drawing still pending in GDI+ is flushed first, so that it is in pixels_ before these pixels
    // are laid over it.
    Require(flat::GdipFlush(graphics_, gp::FlushIntentionSync));
    // Rows and columns outside the bitmap are skipped. A negative y starts j at -y, and the loop
    // stops at the bitmap's bottom edge.
    for (int j = std::max(0, -y); j < height && y + j < height_; ++j) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          reinterpret_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(j) * stride);
      std::uint32_t* to = &pixels_[static_cast<std::size_t>(y + j) * width_];
      for (int i = std::max(0, -x); i < width && x + i < width_; ++i) {
        to[x + i] = Over(row[i], to[x + i]);
      }
    }
  }

  void Clip(const Box& box) override {
    // Replace mode: a new Clip replaces the previous clip instead of nesting inside it, and Unclip
    // clears any clip.
    Require(flat::GdipSetClipRect(graphics_, static_cast<float>(box.x), static_cast<float>(box.y),
                                  static_cast<float>(box.width), static_cast<float>(box.height),
                                  gp::CombineModeReplace));
  }
  void Unclip() override { Require(flat::GdipResetClip(graphics_)); }

  void Finish() override {
    // Pending drawing must reach pixels_ before the bitmap is encoded.
    Require(flat::GdipFlush(graphics_, gp::FlushIntentionSync));
    const CLSID png = PngEncoder();
    MemoryStream stream;
    Require(flat::GdipSaveImageToStream(bitmap_, &stream, &png, nullptr));
    // The whole PNG is held in memory and written in one call; an exception from the output
    // propagates from here.
    out_.Write(stream.bytes);
  }

 private:
  struct Figure {
    std::vector<gp::PointF> points;
    bool closed = false;
  };

  static gp::PointF Float(Point2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

  // Premultiplied `top` over `under`.
  static std::uint32_t Over(std::uint32_t top, std::uint32_t under) {
    // a is the top pixel's alpha. Full alpha covers the pixel below, and zero alpha leaves it
    // unchanged.
    const std::uint32_t a = top >> 24;
    if (a == 0xFF) return top;
    if (a == 0) return under;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t t = top >> shift & 0xFF, u = under >> shift & 0xFF;
      // Each channel, alpha included, is t plus u(255 - a)/255, rounded. For example, a = 128, t =
      // 100 and u = 200 give 100 + 25527 / 255 = 200. The cap keeps an out-of-range sum within a
      // byte.
      result |= std::min<std::uint32_t>(255, t + (u * (255 - a) + 127) / 255) << shift;
    }
    return result;
  }

  // The path of the figures drawn since the last fill or stroke, used up.
  gp::GpPath* Path() {
    gp::GpPath* path = nullptr;
    // FillModeWinding is GDI+'s name for the nonzero rule.
    Require(flat::GdipCreatePath(gp::FillModeWinding, &path));
    for (const Figure& figure : figures_) {
      // A figure with fewer than two points makes no line and is skipped.
      if (figure.points.size() < 2) continue;
      flat::GdipStartPathFigure(path);
      flat::GdipAddPathLine2(path, figure.points.data(), static_cast<INT>(figure.points.size()));
      if (figure.closed) flat::GdipClosePathFigure(path);
    }
    // Every Fill and Stroke uses up all the figures gathered since the last one.
    figures_.clear();
    return path;
  }

  // A sans-serif face: Arial, which every Windows has; under Wine, where it
  // may be missing, its metric twin Liberation Sans, or DejaVu Sans, which
  // cairo takes on Linux; else GDI+'s own choice.
  gp::GpFontFamily* SansSerif() {
    for (const wchar_t* name : {L"Arial", L"Liberation Sans", L"DejaVu Sans"}) {
      gp::GpFontFamily* family = nullptr;
      // The first family found is used. A face that is not installed gives a non-Ok status here,
      // which counts as a miss, not an error.
      if (flat::GdipCreateFontFamilyFromName(name, nullptr, &family) == gp::Ok) return family;
    }
    gp::GpFontFamily* generic = nullptr;
    Require(flat::GdipGetGenericFontFamilySansSerif(&generic));
    return generic;
  }
  gp::GpFontFamily* BoldFamily() {
    if (bold_family_ == nullptr) bold_family_ = SansSerif();
    return bold_family_;
  }

  CLSID PngEncoder() {
    UINT count = 0, size = 0;
    // Two calls: the first gets the size of the codec table, and the second fills a byte buffer of
    // that size, which also holds the entries' strings.
    Require(flat::GdipGetImageEncodersSize(&count, &size));
    std::vector<unsigned char> buffer(size);
    auto* codecs = reinterpret_cast<gp::ImageCodecInfo*>(buffer.data());
    Require(flat::GdipGetImageEncoders(count, size, codecs));
    for (UINT k = 0; k < count; ++k) {
      if (codecs[k].MimeType != nullptr && std::wstring(codecs[k].MimeType) == L"image/png") {
        return codecs[k].Clsid;
      }
    }
    FatalExit({name_, 0, 0, "cannot draw: GDI+ has no PNG encoder"});
  }

  // Out of memory becomes std::bad_alloc; any other status goes to FatalExit with its number.
  void Require(gp::GpStatus status) const {
    if (status == gp::Ok) return;
    if (status == gp::OutOfMemory) throw std::bad_alloc();
    FatalExit({name_, 0, 0, "cannot draw: GDI+ status " + std::to_string(status)});
  }

  std::string name_;
  OutputFile& out_;
  int width_, height_;
  // The bitmap's memory: premultiplied ARGB, width_ x height_, row after row.
  std::vector<std::uint32_t> pixels_;
  ULONG_PTR token_ = 0;
  bool started_ = false;
  gp::GpBitmap* bitmap_ = nullptr;
  gp::GpGraphics* graphics_ = nullptr;
  gp::GpStringFormat* format_ = nullptr;
  gp::GpFontFamily* family_ = nullptr;
  gp::GpFontFamily* bold_family_ = nullptr;
  // The current font, with the size and weight it was made for, which SetFont compares against;
  // ascent_ is its ascent in pixels, for Text.
  gp::GpFont* font_ = nullptr;
  double font_size_ = 0.0;
  bool bold_ = false;
  double ascent_ = 0.0;
  gp::ARGB colour_ = 0xFF000000;
  float line_width_ = 1.0f;
  // The figures gathered since the last Fill or Stroke; a GDI+ path is built from them only when
  // one of those runs.
  std::vector<Figure> figures_;
};

}  // namespace

std::unique_ptr<Canvas> MakeCanvas(PictureFormat, int width, int height, OutputFile& out,
                                   const std::string& name) {
  return std::make_unique<GdiplusCanvas>(width, height, out, name);
}

}  // namespace sheet
