#include "view/view_options.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "common/quoted_text.h"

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
    "With --curves it draws a sweep's results table (FILE, Model_sweep.csv by\n"
    "default) as curves; with --sweep-point K it writes Model.vtu and the picture\n"
    "of point K of a sweep into Model_sweep/NNNN/; with --series each point's\n"
    "Model.vtu and Model_sweep.pvd, a series for ParaView.\n"
    "Exit status 0 when both are complete, 1 at the first failure, 2 for a usage\n"
    "error.\n";

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EndsWith(const std::string& text, std::string_view ending) {
  return text.size() > ending.size() &&
         std::string_view(text).substr(text.size() - ending.size()) == ending;
}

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
  if (PicturesAvailable() && !PictureFormatDrawn(options.format)) {
    return "--picture " + name +
           ": this build draws PNG pictures only (SVG and PDF are drawn by the builds with cairo)";
  }
  options.picture_name = name;
  return std::nullopt;
}

bool ParseSide(std::string_view text, int& side) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  return error == std::errc() && end == text.data() + text.size();
}

ArgumentError ChooseSize(std::string_view size, ViewOptions& options) {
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
  options.width = width;
  options.height = height;
  return std::nullopt;
}

// The table's name with .png for its ending: "Model_sweep.png".
std::string CurvesPictureName(const std::string& table) {
  const std::size_t slash = table.find_last_of("/\\");
  const std::size_t dot = table.rfind('.');
  const bool ending = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (ending ? table.substr(0, dot) : table) + ".png";
}

ArgumentError ChooseColumns(const std::string& names, ViewOptions& options) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = names.find(',', start);
    std::string name =
        names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) {
      return "--columns " + names + ": expected the columns' names joined by commas, found " +
             "an empty name";
    }
    for (const std::string& earlier : options.columns) {
      if (earlier == name) return "--columns " + names + ": " + Quoted(name) + " is named twice";
    }
    options.columns.push_back(std::move(name));
    if (comma == std::string::npos) return std::nullopt;
    start = comma + 1;
  }
}

// The first of the model picture's own options that was given, or nullptr.
const char* ModelPictureOption(const PictureOptions& shown) {
  if (shown.show != PictureShow::automatic) return "--show";
  if (shown.window) return "--window";
  if (!shown.fit_regions.empty()) return "--fit";
  if (shown.range) return "--range";
  if (shown.lines) return "--lines";
  if (shown.arrows > 0) return "--arrows";
  if (shown.labels) return "--labels";
  return nullptr;
}

ArgumentError ChooseSweepPoint(const std::string& text, ViewOptions& options) {
  int point = 0;
  if (!ParseSide(text, point) || point < 1) {
    return "--sweep-point " + text + ": expected a point's number, 1 or more";
  }
  options.sweep_point = static_cast<std::size_t>(point);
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
    bool columns = false;
    std::vector<std::string> operands;
  };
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
                 options.picture_named = true;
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
              {"--curves",
               "",
               "draw a sweep's results table (FILE, Model_sweep.csv by default) as curves "
               "against the angle, or against the first current that varies when the angle "
               "does not, into a picture named after it (Model_sweep.png); reads nothing else",
               {},
               SetsFlag(options.curves)},
              {"--columns", "NAMES",
               "the curves that --curves draws: the table's columns by their names without "
               "the unit, joined by commas (such as \"flux linkage A,flux linkage B\"); both "
               "torques by default",
               "column names joined by commas",
               [&options, asked](const std::string& names) -> ArgumentError {
                 if (asked->columns) return "--columns may be given once";
                 asked->columns = true;
                 return ChooseColumns(names, options);
               }},
              {"--sweep-point", "K",
               "Model.vtu and the picture at point K of a sweep (sheetsolve --sweep TABLE "
               "--fields): the moving part turned by the point's angle, the results of "
               "Model_sweep/NNNN/, both written there",
               "a point's number",
               [&options](const std::string& point) { return ChooseSweepPoint(point, options); }},
              {"--series",
               "",
               "Model_sweep/NNNN/Model.vtu for every point of a sweep and Model_sweep.pvd, "
               "which lists them for ParaView with the angle as the time",
               {},
               SetsFlag(options.series)},
          },
      .operands = "[FILE]",
      .take_operand = [asked](const std::string& operand) -> ArgumentError {
        asked->operands.push_back(operand);
        return std::nullopt;
      },
      .check = [&options, asked]() -> ArgumentError {
        if (ArgumentError shown = CheckPictureOptions(options.shown)) return shown;
        // --curves, --sweep-point and --series: each a run of its own.
        const char* sweep = nullptr;
        for (const auto& [given, name] : {std::pair{options.curves, "--curves"},
                                          std::pair{options.sweep_point > 0, "--sweep-point"},
                                          std::pair{options.series, "--series"}}) {
          if (!given) continue;
          if (sweep != nullptr) return std::string(sweep) + " and " + name + " exclude each other";
          sweep = name;
        }
        if (asked->columns && !options.curves) return "--columns needs --curves";
        if (sweep != nullptr) {
          if (asked->probe || asked->line) {
            return std::string(sweep) + " and " + (asked->probe ? "--probe" : "--line") +
                   " exclude each other";
          }
          const char* model = ModelPictureOption(options.shown);
          if (model != nullptr && (options.curves || options.series)) {
            return std::string(sweep) + " and " + model + " exclude each other";
          }
          if (options.series && (asked->picture_named || asked->size)) {
            return std::string("--series and ") + (asked->size ? "--size" : "--picture") +
                   " exclude each other: it writes no picture";
          }
          if (options.curves && asked->no_picture) {
            return "--curves and --no-picture exclude each other";
          }
        }
        if (options.curves) {
          if (asked->operands.size() > 1) {
            return "--curves draws one table, and " + std::to_string(asked->operands.size()) +
                   " are named";
          }
          if (!PicturesAvailable()) {
            return "--curves: pictures are not available in this build (it has no cairo)";
          }
          if (!asked->operands.empty()) options.curves_file = asked->operands.front();
          if (!asked->picture_named) options.picture_name = CurvesPictureName(options.curves_file);
          options.picture = true;
          return std::nullopt;
        }
        if (asked->picture_named && asked->no_picture) {
          return "--picture and --no-picture exclude each other";
        }
        if (asked->probe && asked->line) return "--probe and --line exclude each other";
        if (asked->probe || asked->line) {
          const char* query = asked->probe ? "--probe" : "--line";
          if (asked->picture_named)
            return std::string("--picture and ") + query + " exclude each other";
          if (asked->size) return std::string("--size and ") + query + " exclude each other";
          options.picture = false;
          return std::nullopt;
        }
        if (asked->picture_named && !PicturesAvailable()) {
          return "--picture: pictures are not available in this build (it has no cairo); "
                 "without --picture it writes Model.vtu alone";
        }
        options.picture = PicturesAvailable() && !asked->no_picture;
        return std::nullopt;
      },
      .directory_help =
          "work in DIR instead of the current directory (FILE too is taken from there)",
  };
}

}  // namespace sheet
