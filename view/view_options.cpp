/*
 * Describes sheetview's command line: each option's handler parses its argument into ViewOptions
 * and notes what was asked, and a final check, run after all the arguments, settles the
 * combinations that no single option can decide. The handlers and the check share an Asked record
 * through a shared_ptr and capture options by reference, so the caller's ViewOptions must outlive
 * the returned description. What a picture may be also depends on the build: PicturesAvailable and
 * PictureFormatDrawn answer from compile-time flags.
 */
#include "view/view_options.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>

namespace sheet {
namespace {

constexpr const char* kAbout =
    "Reads Model.msh, Ana.csv (when it is there: the title and the region kinds),\n"
    "Prop.csv (when it is there: air and iron) and the solver's result files\n"
    "at-nresl-struct.tmp, at-eresl-struct.tmp, t-felm-cntr.tmp and\n"
    "t-felm-vole.tmp (when they are there) in the working directory and writes\n"
    "Model.vtu, for ParaView, and a picture: the regions of the model, or with\n"
    "results the flux density and the flux lines (--show chooses; --window and\n"
    "--fit draw a part of the model, else air round the device is left out;\n"
    "--range, --lines, --arrows and --labels add to it).\n"
    "With --probe or --line it writes neither: it prints the field at the points\n"
    "asked for (Model.msh and the result files are then needed).\n"
    "Exit status 0 when both are complete, 1 at the first failure, 2 for a usage\n"
    "error.\n";

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower needs a value in unsigned char range, hence the cast before it.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EndsWith(const std::string& text, std::string_view ending) {
  // Strictly longer, so a name that is only ".png" is refused.
  return text.size() > ending.size() &&
         std::string_view(text).substr(text.size() - ending.size()) == ending;
}

// Case is ignored in the ending, so Model.PNG picks PNG, while the name is kept as given.
ArgumentError ChooseFormat(const std::string& name, ViewOptions& options) {
  const std::string lower = Lower(name);
  if (EndsWith(lower, ".png")) {
    options.format = PictureFormat::png;
  } else if (EndsWith(lower, ".svg")) {
    options.format = PictureFormat::svg;
  } else if (EndsWith(lower, ".pdf")) {
    options.format = PictureFormat::pdf;
  } else {
    return "--picture " + name + ": the name must end in .png, .svg or .pdf";
  }
  // A build with pictures but no cairo refuses SVG and PDF here; a build without pictures passes
  // this test, and a named --picture is refused later by the check.
  if (PicturesAvailable() && !PictureFormatDrawn(options.format)) {
    return "--picture " + name +
           ": this build draws PNG pictures only (SVG and PDF are drawn by the builds with cairo)";
  }
  options.picture_name = name;
  return std::nullopt;
}

bool ParseSide(std::string_view text, int& side) {
  // from_chars accepts a leading minus, so the first character must be a digit; a sign or a space
  // is refused.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  // The whole text must be used and fit in an int: "12a" fails on end, a number too large on the
  // error.
  return error == std::errc() && end == text.data() + text.size();
}

ArgumentError ChooseSize(std::string_view size, ViewOptions& options) {
  // The first x splits the sides: 1200x900 gives 1200 and 900, 1200X900 has no x and fails, and
  // 12x3x4 fails since "3x4" is not all digits.
  const std::size_t x = size.find('x');
  int width = 0;
  int height = 0;
  if (x == std::string_view::npos || !ParseSide(size.substr(0, x), width) ||
      !ParseSide(size.substr(x + 1), height)) {
    return "--size " + std::string(size) + ": expected WIDTHxHEIGHT in pixels, such as 1200x900";
  }
  if (width < kSmallestPictureSide || width > kLargestPictureSide ||
      height < kSmallestPictureSide || height > kLargestPictureSide) {
    return "--size " + std::string(size) + ": each side must be from " +
           std::to_string(kSmallestPictureSide) + " to " + std::to_string(kLargestPictureSide) +
           " pixels";
  }
  // options changes only when both sides pass both tests.
  options.width = width;
  options.height = height;
  return std::nullopt;
}

}  // namespace

bool PicturesAvailable() {
#if defined(SHEET_VIEW_PICTURES)
  return true;
#else
  return false;
#endif
}

// With cairo every format is drawn; otherwise PNG only, and nothing at all in a build without
// pictures.
bool PictureFormatDrawn([[maybe_unused]] PictureFormat format) {
#if defined(SHEET_VIEW_CAIRO)
  return true;
#else
  return PicturesAvailable() && format == PictureFormat::png;
#endif
}

ProgramDescription ViewProgram(ViewOptions& options) {
  // What the options asked for, which only the arguments as a whole decide.
  struct Asked {
    bool picture_named = false;
    bool no_picture = false;
    bool size = false;
    bool probe = false;
    bool line = false;
  };
  // Shared so that every handler and the check, copied into the description, see the same record
  // after this function returns.
  const auto asked = std::make_shared<Asked>();
  return {
      .name = "sheetview",
      .about = kAbout,
      .options =
          {
              {"--picture", "FILE",
               "the picture's file (Model.png by default); a name ending in .png, .svg or .pdf "
               "chooses the format (the Windows build draws PNG only)",
               "the picture's file name",
               [&options, asked](const std::string& name) {
                 asked->picture_named = true;
                 return ChooseFormat(name, options);
               }},
              {"--no-picture",
               "",
               "write Model.vtu alone",
               {},
               [asked](const std::string&) -> ArgumentError {
                 asked->no_picture = true;
                 return std::nullopt;
               }},
              {"--size", "WIDTHxHEIGHT", "the picture's size in pixels (1200x900 by default)",
               "WIDTHxHEIGHT in pixels, such as 1200x900",
               [&options, asked](const std::string& size) {
                 asked->size = true;
                 return ChooseSize(size, options);
               }},
              {"--probe", "X,Y",
               "print the field at the point (X, Y) in mm: x, y, element, Bx, By, |B|, "
               "potential; repeatable, one line per point; writes no other file",
               "a point X,Y in mm",
               [&options, asked](const std::string& point) {
                 asked->probe = true;
                 return AddProbePoint(point, options.query);
               }},
              {"--line", "X0,Y0,X1,Y1,N",
               "print the same as CSV with a header row at N points evenly spaced from (X0, Y0) "
               "to (X1, Y1) in mm, both ends included; writes no other file",
               "X0,Y0,X1,Y1,N",
               [&options, asked](const std::string& line) -> ArgumentError {
                 // --probe may repeat, but a second --line is refused.
                 if (asked->line) return "--line may be given once";
                 asked->line = true;
                 return AddLinePoints(line, options.query);
               }},
              {"--show", "WHAT",
               "what the picture shows: regions (the model by region kind), flux (|B| and the "
               "flux lines, the default with results) or potential (the node potential and its "
               "contour lines)",
               "regions, flux or potential",
               [&options](const std::string& what) { return ChooseShow(what, options.shown); }},
              {"--window", "X0,Y0,X1,Y1",
               "draw only this box of the model, in the mesh's unit (mm)",
               "X0,Y0,X1,Y1 in the mesh's unit (mm)",
               [&options](const std::string& window) {
                 return ChooseWindow(window, options.shown);
               }},
              {"--fit", "REGIONS",
               "draw only the box round these regions (numbers joined by commas, such as 2,5), "
               "with a little margin",
               "region numbers joined by commas",
               [&options](const std::string& regions) {
                 return ChooseFit(regions, options.shown);
               }},
              {"--range", "MIN,MAX",
               "fix the colour scale of |B| from MIN to MAX tesla (0 <= MIN < MAX), so that "
               "pictures compare; |B| beyond it takes the colour of its end",
               "MIN,MAX of |B| in T",
               [&options](const std::string& range) { return ChooseRange(range, options.shown); }},
              {"--lines", "N",
               "the number of flux lines (or contour lines), 0 to 1000; 20 by default",
               "a number of lines",
               [&options](const std::string& count) { return ChooseLines(count, options.shown); }},
              {"--arrows", "N",
               "draw B as arrows on a grid of N columns across the plot (2 to 200), each as "
               "long as its |B| against the colour scale's top",
               "the arrows across the plot",
               [&options](const std::string& count) { return ChooseArrows(count, options.shown); }},
              {"--labels",
               "",
               "write each region's number, and its name where Ana.csv gives one, on it",
               {},
               [&options](const std::string&) -> ArgumentError {
                 options.shown.labels = true;
                 return std::nullopt;
               }},
          },
      .check = [&options, asked]() -> ArgumentError {
        // The picture options' own rules are tested before the combinations.
        if (ArgumentError shown = CheckPictureOptions(options.shown)) return shown;
        if (asked->picture_named && asked->no_picture) {
          return "--picture and --no-picture exclude each other";
        }
        if (asked->probe && asked->line) return "--probe and --line exclude each other";
        // A query prints values and writes no file, so a named picture or a size is refused and no
        // picture is drawn.
        if (asked->probe || asked->line) {
          const char* query = asked->probe ? "--probe" : "--line";
          if (asked->picture_named)
            return std::string("--picture and ") + query + " exclude each other";
          if (asked->size) return std::string("--size and ") + query + " exclude each other";
          options.picture = false;
          return std::nullopt;
        }
        // Only an explicit --picture fails in a build without pictures; without it the run writes
        // Model.vtu alone.
        if (asked->picture_named && !PicturesAvailable()) {
          return "--picture: pictures are not available in this build (it has no cairo); "
                 "without --picture it writes Model.vtu alone";
        }
        // --no-picture, or a build without pictures, leaves picture false.
        options.picture = PicturesAvailable() && !asked->no_picture;
        return std::nullopt;
      },
      .directory_help =
          "work in DIR instead of the current directory (FILE too is taken from there)",
  };
}

}  // namespace sheet
