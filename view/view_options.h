// sheetview's own options, beside those that every program shares (-v,
// -C DIR, --help, --version):
//   --picture FILE       the picture's name (Model.png by default); its
//                        ending .png, .svg or .pdf chooses the format (a
//                        build with GDI+, on Windows, draws PNG alone)
//   --no-picture         Model.vtu alone
//   --size WIDTHxHEIGHT  the picture's size in pixels (1200x900 by default)
//   --probe X,Y          the field at a point, printed (repeatable)
//   --line X0,Y0,X1,Y1,N the field at N points along a line, as CSV
// --probe and --line are queries (view/field_query_run.h): they exclude each
// other and the picture's options, and write nothing but their lines.
//   --show, --window, --fit  what the picture shows, and of which part;
//   --range, --lines         its colour scale of |B| and its flux lines;
//   --arrows, --labels       B's arrows and the regions' labels on it
//                        (view/picture_options.h)
// An unknown option is a usage error; arguments that are not options are
// ignored. A build without pictures (no cairo on Linux) writes Model.vtu
// alone, and --picture is then a usage error that says so.
#pragma once

#include <string>

#include "common/program_options.h"
#include "view/field_query.h"
#include "view/picture_format.h"
#include "view/picture_options.h"

namespace sheet {

// Whether this build can draw pictures (with cairo, or GDI+ on Windows).
bool PicturesAvailable();

struct ViewOptions {
  bool picture = PicturesAvailable();
  std::string picture_name = "Model.png";
  PictureFormat format = PictureFormat::png;
  int width = 1200;
  int height = 900;
  FieldQuery query;  // points only with --probe or --line
  bool Querying() const { return !query.points.empty(); }
  PictureOptions shown;
};

inline constexpr int kSmallestPictureSide = 200;
inline constexpr int kLargestPictureSide = 8000;

// sheetview's table of options and its help, which fill `options`.
ProgramDescription ViewProgram(ViewOptions& options);

}  // namespace sheet
