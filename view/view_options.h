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
//   --curves [FILE]      a sweep's results table (Model_sweep.csv by
//                        default) drawn as curves (view/curves_run.h) into
//                        the picture, named after FILE (Model_sweep.png)
//   --columns NAMES      the curves drawn: the table's columns by name,
//                        without their units, joined by commas; only with
//                        --curves (both torques by default)
//   --sweep-point K      Model.vtu and the picture at point K of a sweep
//                        (view/sweep_point.h), written into Model_sweep/NNNN/
//   --series             Model_sweep/NNNN/Model.vtu for every point of a
//                        sweep and Model_sweep.pvd (view/sweep_series.h)
// --curves, --sweep-point and --series exclude each other and the queries;
// --curves and --series the model picture's options (--show ... --labels),
// --series the picture's name and size too. An unknown option is a usage
// error; an argument that is not an option is the FILE of --curves, and is
// ignored without it. A build without pictures (no cairo on Linux) writes
// Model.vtu alone, and --picture and --curves are then usage errors that say
// so.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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
  bool picture_named = false;  // --picture was given
  bool curves = false;
  std::string curves_file = "Model_sweep.csv";
  std::vector<std::string> columns;  // empty: the default curves
  std::size_t sweep_point = 0;       // from 1; 0 without --sweep-point
  bool series = false;
};

inline constexpr int kSmallestPictureSide = 200;
inline constexpr int kLargestPictureSide = 8000;

// sheetview's table of options and its help, which fill `options`.
ProgramDescription ViewProgram(ViewOptions& options);

}  // namespace sheet
