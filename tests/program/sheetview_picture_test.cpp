// sheetview's picture, decoded with cairo and checked pixel by pixel where the
// picture must hold: an element's inside has its region's colour, or its B
// magnitude's on the colour map; region boundaries are dark; outside the model
// is the background; a flux line of a linear potential stands where that
// potential takes a level. The model is found in the picture by its outline,
// so that the checks do not depend on the layout. SVG and PDF are judged by
// xmllint and pdfinfo.
#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/grid_model.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"
#include "tests/support/usage_lines.h"

namespace sheet::testing {
namespace {

struct Colour {
  int r = 0, g = 0, b = 0;
  int Luminance() const { return (2 * r + 5 * g + b) / 8; }
  bool White() const { return r == 255 && g == 255 && b == 255; }
};

bool Near(Colour a, Colour b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Colour c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class Png {
 public:
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
  bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_.get()); }
  int height() const { return cairo_image_surface_get_height(surface_.get()); }
  Colour At(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
            static_cast<int>(pixel & 0xFF)};
  }
  // The darkest pixel of row y from x - reach to x + reach.
  int DarkestNear(int x, int y, int reach) const {
    int darkest = 255;
    for (int k = x - reach; k <= x + reach; ++k) darkest = std::min(darkest, At(k, y).Luminance());
    return darkest;
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

// Where the model stands in the picture: the box of its outline, found from
// the middle of the picture's plot outwards to the white around it, and the
// pixel of a model point.
struct ModelBox {
  int left = 0, right = 0, top = 0, bottom = 0;
  double width = 1, height = 1;  // the model's extent

  ModelBox(const Png& png, double model_width, double model_height)
      : width(model_width), height(model_height) {
    const int y = png.height() / 2;
    left = 0;
    while (left < png.width() && png.At(left, y).White()) ++left;
    right = left;
    while (right + 1 < png.width() && !png.At(right + 1, y).White()) ++right;
    const int x = (left + right) / 2;
    top = y;
    while (top > 0 && !png.At(x, top - 1).White()) --top;
    bottom = y;
    while (bottom + 1 < png.height() && !png.At(x, bottom + 1).White()) ++bottom;
  }
  // The outline's stroke reaches about a pixel beyond the model's edge.
  int X(double x) const {
    return static_cast<int>(std::lround(left + 1 + x / width * (right - left - 2)));
  }
  int Y(double y) const {
    return static_cast<int>(std::lround(bottom - 1 - y / height * (bottom - top - 2)));
  }
};

// Ten by four cells of 10 x 10: regions 1 (COIL, columns 0-2), 2 (IRON,
// 3-5), 3 (AIR, 6-7), 4 (no row in Ana.csv, 8-9).
GridModel Grid() {
  GridModel grid;
  grid.region = [](int i, int) { return i < 3 ? 1 : i < 6 ? 2 : i < 8 ? 3 : 4; };
  return grid;
}

const std::string kAna =
    "Picture test,,,\r\n2DIM\r\n3\r\n1,COIL,1,1\r\n2,IRON,2,2\r\n3,AIR,3,3\r\n1\r\n1,1,2.5\r\n";

class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Ana.csv", kAna);
    dir.Write("Model.msh", Grid().Mesh());
  }
  RunResult Run(const std::vector<std::string>& arguments = {"-v"}) {
    return RunIn(dir.path(), SHEETVIEW_PATH, arguments);
  }
  // Node value x; element k the vector (k, 0, 0).
  void WriteLinearResults(const GridModel& grid) {
    ASSERT_EQ(WriteResults(dir, GridResults(
                                    grid, [&](int i, int) { return grid.X(i); },
                                    [](int k) {
                                      return std::vector<double>{1.0 * k, 0.0, 0.0};
                                    }))
                  .exit_status,
              0);
  }
  TempDir dir;
};

TEST_F(Picture, RegionsAreFilledByKindWithBoundaries) {
  const RunResult run = Run();
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error,
            "sheetview: wrote Model.vtu with 55 nodes and 40 elements; Model.png (1200x900 PNG)\n");
  const Png png(dir / "Model.png");
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 1200);
  EXPECT_EQ(png.height(), 900);
  const ModelBox box(png, 100, 40);
  ASSERT_GT(box.right - box.left, 400) << "the model is not where the plot is";

  const Colour coil = png.At(box.X(15), box.Y(25));
  const Colour iron = png.At(box.X(45), box.Y(25));
  const Colour air = png.At(box.X(72), box.Y(15));
  const Colour no_row = png.At(box.X(95), box.Y(5));
  EXPECT_TRUE(Near(coil, {0xB8, 0x73, 0x33}, 0)) << "copper: " << coil;
  EXPECT_TRUE(Near(iron, {0x8C, 0x90, 0x96}, 0)) << "iron grey: " << iron;
  EXPECT_TRUE(Near(no_row, {0xE3, 0xDC, 0xC8}, 0)) << "neutral: " << no_row;
  // Regions 2 and 3 are both ordinary and touch: one is a shade of the other.
  EXPECT_FALSE(Near(air, iron, 10)) << air;
  EXPECT_LT(std::abs(air.r - air.b), 16) << "grey: " << air;
  // An element's whole inside, away from its edges, has one colour.
  for (int x = box.X(11); x <= box.X(19); x += 3) {
    EXPECT_TRUE(Near(png.At(x, box.Y(12)), coil, 0)) << x;
  }

  // Region boundaries (between elements of different regions) are dark;
  // element edges inside a region are not drawn.
  EXPECT_LT(png.DarkestNear(box.X(30), box.Y(20), 3), 80);
  EXPECT_LT(png.DarkestNear(box.X(60), box.Y(20), 3), 80);
  EXPECT_LT(png.DarkestNear(box.X(80), box.Y(20), 3), 80);
  EXPECT_EQ(png.DarkestNear(box.X(20), box.Y(20), 3), coil.Luminance());
  // Outside the model: the background.
  EXPECT_TRUE(png.At(box.X(50), box.bottom + 10).White());
  EXPECT_TRUE(png.At(box.X(50), box.top - 10).White());
  EXPECT_TRUE(png.At(png.width() - 3, png.height() - 3).White());
}

TEST_F(Picture, ResultsAreFilledByMagnitudeWithFluxLines) {
  GridModel grid = Grid();
  grid.region = [](int i, int) { return i < 5 ? 1 : 2; };
  dir.Write("Model.msh", grid.Mesh());
  WriteLinearResults(grid);
  const RunResult run = Run();
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Png png(dir / "Model.png");
  ASSERT_TRUE(png.ok());
  const ModelBox box(png, 100, 40);
  ASSERT_GT(box.right - box.left, 400);

  // The flux lines of the potential x stand at x = 100 k / 21; the samples
  // are taken halfway between two of them. Element 1 (bottom left) has the
  // smallest magnitude, element 40 (top right) the largest: the ends of
  // viridis.
  const Colour smallest = png.At(box.X(100 * 0.5 / 21), box.Y(5));
  const Colour largest = png.At(box.X(100 * 19.5 / 21), box.Y(35));
  EXPECT_TRUE(Near(smallest, {68, 1, 84}, 5)) << "dark violet: " << smallest;
  EXPECT_TRUE(Near(largest, {253, 231, 37}, 5)) << "yellow: " << largest;

  for (int k : {2, 7, 13}) {
    const double level = 100.0 * k / 21;
    const double between = 100.0 * (k + 0.5) / 21;
    const int map = png.At(box.X(between), box.Y(20)).Luminance();
    EXPECT_LT(png.DarkestNear(box.X(level), box.Y(20), 3), map / 2) << "no flux line at " << level;
    EXPECT_EQ(png.DarkestNear(box.X(between), box.Y(20), 3), map) << "a line at " << between;
  }
  // The boundary of regions 1 and 2, at x = 50, between two flux lines.
  EXPECT_LT(png.DarkestNear(box.X(50), box.Y(20), 3), 80);
  EXPECT_TRUE(png.At(box.X(50), box.bottom + 10).White());
}

TEST_F(Picture, ElementWithoutResultIsGrey) {
  GridModel grid = Grid();
  // Results for every node, and for every element but the first.
  std::string results = GridResults(
      grid, [](int i, int) { return 1.0 * i; },
      [](int k) {
        return std::vector<double>{1.0 * k, 0.0, 0.0};
      });
  const std::size_t first = results.find("element 1 ");
  results.erase(first, results.find("element 2 ") - first);
  results.replace(results.find("centre 2 "), 8, "centre 1");  // still one per element result
  ASSERT_EQ(WriteResults(dir, results).exit_status, 0);
  ASSERT_EQ(Run().exit_status, 0);
  const Png png(dir / "Model.png");
  const ModelBox box(png, 100, 40);
  EXPECT_TRUE(Near(png.At(box.X(100 * 0.5 / 21), box.Y(5)), {200, 200, 200}, 0));
}

TEST_F(Picture, SizeAndDirectoryAreTheGivenOnes) {
  ASSERT_EQ(::mkdir((dir / "pictures").c_str(), 0755), 0);
  TempDir elsewhere;
  const RunResult run =
      RunIn(elsewhere.path(), SHEETVIEW_PATH,
            {"-C", dir.path(), "--size", "400x300", "--picture", "pictures/a.PNG"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Png png(dir / "pictures/a.PNG");
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 400);
  EXPECT_EQ(png.height(), 300);
  EXPECT_TRUE(elsewhere.List().empty());
}

TEST_F(Picture, SvgIsWellFormedXml) {
  WriteLinearResults(Grid());
  ASSERT_EQ(Run({"--picture", "flux.svg"}).exit_status, 0);
  EXPECT_EQ(dir.Read("flux.svg").substr(0, 5), "<?xml");
  const RunResult lint = RunIn(dir.path(), "/usr/bin/xmllint", {"--noout", "flux.svg"});
  EXPECT_EQ(lint.exit_status, 0) << lint.standard_error;
  EXPECT_EQ(lint.standard_error, "");
}

TEST_F(Picture, PdfIsReadByPdfinfo) {
  ASSERT_EQ(Run({"--picture", "model.pdf", "--size", "800x600"}).exit_status, 0);
  const RunResult info = RunIn(dir.path(), "/usr/bin/pdfinfo", {"model.pdf"});
  EXPECT_EQ(info.exit_status, 0) << info.standard_error;
  EXPECT_NE(info.standard_output.find("Pages:           1\n"), std::string::npos)
      << info.standard_output;
  // 800x600 pixels at 96 to the inch.
  EXPECT_NE(info.standard_output.find("Page size:       600 x 450 pts"), std::string::npos)
      << info.standard_output;
}

// ---- what is shown ----------------------------------------------------------

const Colour kCopper{0xB8, 0x73, 0x33};
const Colour kIronGrey{0x8C, 0x90, 0x96};
const Colour kSand{0xE3, 0xDC, 0xC8};
const Colour kViridisLow{68, 1, 84};
const Colour kViridisHigh{253, 231, 37};

// Whether a pixel of that colour is anywhere left of x (the plot and the
// scale bar, not the panel).
bool AnyLeftOf(const Png& png, int x, Colour colour) {
  for (int y = 0; y < png.height(); ++y) {
    for (int i = 0; i < x; ++i) {
      if (Near(png.At(i, y), colour, 0)) return true;
    }
  }
  return false;
}

TEST_F(Picture, ShowRegionsWithResultsDrawsTheModelByKind) {
  WriteLinearResults(Grid());
  ASSERT_EQ(Run({"--show", "regions"}).exit_status, 0);
  const Png png(dir / "Model.png");
  const ModelBox box(png, 100, 40);
  EXPECT_TRUE(Near(png.At(box.X(15), box.Y(25)), kCopper, 0));
  EXPECT_TRUE(Near(png.At(box.X(95), box.Y(5)), kSand, 0));
}

TEST_F(Picture, ShowFluxIsTheDefaultWithResults) {
  WriteLinearResults(Grid());
  ASSERT_EQ(Run({"--picture", "default.png"}).exit_status, 0);
  ASSERT_EQ(Run({"--show", "flux"}).exit_status, 0);
  EXPECT_EQ(dir.Read("Model.png"), dir.Read("default.png"));
}

// The potential x, from 0 to 100, interpolated: it grows along every
// element, not from one element to the next, and its ends are viridis's.
TEST_F(Picture, ShowPotentialFillsTheInterpolatedNodeValue) {
  WriteLinearResults(Grid());
  ASSERT_EQ(Run({"--show", "potential"}).exit_status, 0);
  const Png png(dir / "Model.png");
  const ModelBox box(png, 100, 40);
  ASSERT_GT(box.right - box.left, 400);
  EXPECT_TRUE(Near(png.At(box.X(0.3), box.Y(20)), kViridisLow, 8)) << png.At(box.X(0.3), box.Y(20));
  EXPECT_TRUE(Near(png.At(box.X(99.7), box.Y(20)), kViridisHigh, 8))
      << png.At(box.X(99.7), box.Y(20));
  // Samples halfway between the contour lines at 100 k / 21, two of them
  // (k = 2, 3) inside the element from x = 10 to 20: brighter to the right.
  int last = -1;
  for (int k = 0; k < 20; ++k) {
    const Colour c = png.At(box.X(100 * (k + 0.5) / 21), box.Y(25));
    EXPECT_GT(c.Luminance(), last) << "at k = " << k << ": " << c;
    last = c.Luminance();
  }
  // A contour line of the potential where it takes a level.
  const int map = png.At(box.X(100 * 7.5 / 21), box.Y(20)).Luminance();
  EXPECT_LT(png.DarkestNear(box.X(100 * 7.0 / 21), box.Y(20), 3), map / 2);
}

// A window on the left end of the grid: only the coil is there; the scale
// bar follows it (30 x 40 mm drawn 20 pixels to the millimetre: 5 mm, 100
// pixels).
TEST_F(Picture, WindowShowsOnlyThatPartOfTheModel) {
  ASSERT_EQ(Run({"--window", "0,0,30,40"}).exit_status, 0);
  const Png png(dir / "Model.png");
  const ModelBox box(png, 30, 40);
  EXPECT_EQ(box.right - box.left + 1, 600);
  EXPECT_EQ(box.bottom - box.top + 1, 800);
  EXPECT_TRUE(Near(png.At(box.X(15), box.Y(20)), kCopper, 0));
  EXPECT_FALSE(AnyLeftOf(png, box.right + 20, kIronGrey)) << "iron is outside the window";
  EXPECT_FALSE(AnyLeftOf(png, box.right + 20, kSand));
  // The scale bar, two pixels thick, 12 pixels below the plot, from its
  // left edge.
  int longest = 0;
  for (int y = box.bottom + 6; y <= box.bottom + 18; ++y) {
    int run = 0;
    while (box.left + run < png.width() && png.At(box.left + run, y).Luminance() < 80) ++run;
    longest = std::max(longest, run);
  }
  EXPECT_NEAR(longest, 100, 2);
}

TEST_F(Picture, WindowBeyondTheModelLeavesItsPartBlank) {
  ASSERT_EQ(Run({"--window", "80,-40,140,40"}).exit_status, 0);
  const Png png(dir / "Model.png");
  EXPECT_TRUE(AnyLeftOf(png, 900, kSand));
  EXPECT_FALSE(AnyLeftOf(png, 900, kCopper));
  EXPECT_FALSE(AnyLeftOf(png, 900, kIronGrey));
}

// --fit 4: region 4 (x 80 to 100, no row in Ana.csv) with a margin of 2 mm,
// which takes in a strip of region 3 (air) and white beyond the model.
TEST_F(Picture, FitShowsTheBoxRoundItsRegions) {
  ASSERT_EQ(Run({"--fit", "4"}).exit_status, 0);
  const Png png(dir / "Model.png");
  // The box of 24 x 44 mm fills the plot's height, 800 pixels: the model's
  // part in it, from x = 78 to 100 and y = 0 to 40, is 400 x 727 pixels.
  const ModelBox box(png, 22, 40);
  EXPECT_NEAR(box.right - box.left, 400, 3);
  EXPECT_NEAR(box.bottom - box.top, 727, 3);
  EXPECT_TRUE(Near(png.At(box.X(12), box.Y(20)), kSand, 0));
  const Colour air = png.At(box.X(1), box.Y(20));
  EXPECT_FALSE(air.White() || Near(air, kSand, 10)) << air;
  EXPECT_FALSE(AnyLeftOf(png, 900, kCopper));
  ASSERT_EQ(Run({"--fit", "4,1", "--picture", "both.png"}).exit_status, 0);
  const Png both(dir / "both.png");
  EXPECT_TRUE(AnyLeftOf(both, 900, kSand));
  EXPECT_TRUE(AnyLeftOf(both, 900, kCopper));
}

// The texts of the picture, as pdftotext reads them from the PDF: the colour
// bar's quantity and unit, the scale bar's length, the legend's region names.
TEST_F(Picture, PdfHoldsTheLabelsAsText) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool results;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"flux", {}, true, {"|B| (T)", "flux lines", "20 mm"}},
      {"potential",
       {"--show", "potential"},
       true,
       {"potential (Wb/m or Wb)", "contour lines", "20 mm"}},
      {"window", {"--window", "0,0,30,40"}, true, {"|B| (T)", "5 mm"}},
      {"regions",
       {"--show", "regions"},
       true,
       {"region 1: COIL, material 1", "region 2: IRON core (ordinary), material 2",
        "region 4: no row in Ana.csv", "20 mm"}},
      {"range", {"--range", "0,80"}, true, {"|B| (T)", "80", "60"}},
      {"labels", {"--show", "regions", "--labels"}, true, {"2 IRON core"}},
  };
  dir.Write("Ana.csv", Replaced(kAna, "2,IRON,", "2,IRON core,"));
  WriteLinearResults(Grid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--picture", "p.pdf"});
    ASSERT_EQ(Run(arguments).exit_status, 0);
    const RunResult text = RunIn(dir.path(), "/usr/bin/pdftotext", {"p.pdf", "-"});
    ASSERT_EQ(text.exit_status, 0) << text.standard_error;
    for (const std::string& expected : c.texts) {
      EXPECT_NE(text.standard_output.find(expected), std::string::npos) << expected << " in:\n"
                                                                        << text.standard_output;
    }
  }
}

// SVG and PDF pages have the picture's size at 96 pixels to the inch.
TEST_F(Picture, SvgAndPdfPagesAreThePixelSizeAt96Dpi) {
  const std::pair<std::string, std::string> sizes[] = {
      {"1200x900", "900 x 675"}, {"800x600", "600 x 450"}, {"333x777", "249.75 x 582.75"}};
  for (const auto& [size, points] : sizes) {
    SCOPED_TRACE(size);
    ASSERT_EQ(Run({"--size", size, "--picture", "p.svg"}).exit_status, 0);
    const std::string svg = dir.Read("p.svg");
    const std::string width = points.substr(0, points.find(' '));
    const std::string height = points.substr(points.rfind(' ') + 1);
    EXPECT_NE(svg.find("width=\"" + width + "pt\" height=\"" + height + "pt\""), std::string::npos)
        << svg.substr(0, 300);
    EXPECT_NE(svg.find("<use xlink:href=\"#glyph"), std::string::npos) << "no text drawn";
    ASSERT_EQ(Run({"--size", size, "--picture", "p.pdf"}).exit_status, 0);
    const RunResult info = RunIn(dir.path(), "/usr/bin/pdfinfo", {"p.pdf"});
    EXPECT_NE(info.standard_output.find("Page size:       " + points + " pts"), std::string::npos)
        << info.standard_output;
  }
}

// What the picture cannot show fails the run (the reason with -v) before
// anything is written: an earlier Model.vtu and picture stay.
TEST_F(Picture, WhatCannotBeShownFailsTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {"flux without results",
       {"--show", "flux"},
       "--show flux needs the solver's result files (at-nresl-struct.tmp, ...), and there are "
       "none; without them the picture shows the regions"},
      {"potential without results",
       {"--show", "potential"},
       "--show potential needs the solver's result files (at-nresl-struct.tmp, ...), and there "
       "are none; without them the picture shows the regions"},
      {"region without elements",
       {"--fit", "2,7"},
       "Model.msh: no element is in region 7, which --fit names"},
      {"range without results",
       {"--range", "0,1"},
       "--range needs the solver's result files (at-nresl-struct.tmp, ...), and there are none; "
       "without them the picture shows the regions"},
      {"arrows without results",
       {"--arrows", "10"},
       "--arrows needs the solver's result files (at-nresl-struct.tmp, ...), and there are none; "
       "without them the picture shows the regions"},
  };
  dir.Write("Model.vtu", "an earlier Model.vtu\n");
  dir.Write("Model.png", "an earlier picture\n");
  const std::vector<std::string> before = dir.List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("-v");
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error, "sheetview: " + c.message + "\n");
    EXPECT_EQ(dir.Read("Model.vtu"), "an earlier Model.vtu\n");
    EXPECT_EQ(dir.Read("Model.png"), "an earlier picture\n");
    EXPECT_EQ(dir.List(), before);
  }
}

// A picture that cannot be written stops the run before anything is
// replaced: an earlier Model.vtu and picture stay as they were.
struct UnwritableCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class PictureUnwritable : public Picture, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(PictureUnwritable, LeavesEarlierOutputs) {
  ASSERT_EQ(::mkdir((dir / "Model.png").c_str(), 0755), 0);  // a directory of that name
  dir.Write("Model.vtu", "an earlier Model.vtu\n");
  dir.Write("flux.png", "an earlier picture\n");
  const std::vector<std::string> before = dir.List();
  const RunResult run = Run(GetParam().arguments);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_error, "sheetview: " + GetParam().message + "\n");
  EXPECT_EQ(dir.Read("Model.vtu"), "an earlier Model.vtu\n");
  EXPECT_EQ(dir.Read("flux.png"), "an earlier picture\n");
  EXPECT_EQ(dir.List(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureUnwritable,
    ::testing::Values(
        UnwritableCase{"NoSuchDirectory",
                       {"-v", "--picture", "out/flux.png"},
                       "out/flux.png: cannot open for writing: no such file or directory"},
        UnwritableCase{
            "PictureIsADirectory", {"-v"}, "Model.png: cannot open for writing: is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a pixel near that colour is anywhere right of x (the panel).
bool AnyRightOf(const Png& png, int x, Colour colour, int tolerance) {
  for (int y = 0; y < png.height(); ++y) {
    for (int i = x; i < png.width(); ++i) {
      if (Near(png.At(i, y), colour, tolerance)) return true;
    }
  }
  return false;
}

// Beside the plot: with results the colour bar, from viridis's low end to
// its high end, and no legend; without them the legend's swatches.
TEST_F(Picture, ColourBarOrLegendStandsBesideThePlot) {
  ASSERT_EQ(Run({"--picture", "regions.png"}).exit_status, 0);
  WriteLinearResults(Grid());
  ASSERT_EQ(Run().exit_status, 0);
  const Png flux(dir / "Model.png");
  const ModelBox box(flux, 100, 40);
  ASSERT_GT(box.right - box.left, 400);
  EXPECT_TRUE(AnyRightOf(flux, box.right + 10, kViridisLow, 6));
  EXPECT_TRUE(AnyRightOf(flux, box.right + 10, kViridisHigh, 6));
  EXPECT_FALSE(AnyRightOf(flux, box.right + 10, kCopper, 0));
  const Png regions(dir / "regions.png");
  const ModelBox model(regions, 100, 40);
  ASSERT_GT(model.right - model.left, 400);
  EXPECT_TRUE(AnyRightOf(regions, model.right + 10, kCopper, 0));
  EXPECT_TRUE(AnyRightOf(regions, model.right + 10, kSand, 0));
  EXPECT_FALSE(AnyRightOf(regions, model.right + 10, kViridisHigh, 6));
}

// ---- the picture's options --------------------------------------------------

// --range fixes the colour scale: the largest magnitude (40, element 40) in
// the middle of 0 to 80 takes viridis's middle; over 0 to 20 it is beyond
// the top, and takes the top's colour, as element 30 (magnitude 30) does.
TEST_F(Picture, RangeFixesTheColourScale) {
  WriteLinearResults(Grid());
  struct Case {
    const char* range;
    Colour element_40, element_30;
  };
  const Case cases[] = {{"0,80", {31, 144, 139}, {43, 114, 142}},
                        {"0,20", kViridisHigh, kViridisHigh}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    ASSERT_EQ(Run({"--range", c.range}).exit_status, 0);
    const Png png(dir / "Model.png");
    const ModelBox box(png, 100, 40);
    ASSERT_GT(box.right - box.left, 400);
    const Colour element_40 = png.At(box.X(100 * 19.5 / 21), box.Y(35));
    const Colour element_30 = png.At(box.X(100 * 19.5 / 21), box.Y(25));
    EXPECT_TRUE(Near(element_40, c.element_40, 6)) << element_40;
    EXPECT_TRUE(Near(element_30, c.element_30, 6)) << element_30;
  }
}

// One region, the potential x from 0 to 100: --lines 4 draws its lines at
// 20, 40, 60 and 80 and none where the 20 of the default stand; --lines 0
// none at all.
TEST_F(Picture, LinesSetsTheNumberOfFluxLines) {
  GridModel grid;
  dir.Write("Model.msh", grid.Mesh());
  WriteLinearResults(grid);
  ASSERT_EQ(Run({"--lines", "4"}).exit_status, 0);
  const Png png(dir / "Model.png");
  const ModelBox box(png, 100, 40);
  ASSERT_GT(box.right - box.left, 400);
  for (const double level : {20.0, 40.0, 60.0, 80.0}) {
    const int map = png.At(box.X(level + 5), box.Y(20)).Luminance();
    EXPECT_LT(png.DarkestNear(box.X(level), box.Y(20), 3), map / 2) << "no line at " << level;
  }
  for (const int k : {2, 5, 12}) {
    const double x = 100.0 * k / 21;
    EXPECT_EQ(png.DarkestNear(box.X(x), box.Y(20), 3), png.At(box.X(x), box.Y(20)).Luminance())
        << "a line at " << x;
  }
  ASSERT_EQ(Run({"--lines", "0", "--picture", "none.png"}).exit_status, 0);
  const Png none(dir / "none.png");
  for (int k = 1; k <= 20; ++k) {
    const double x = 100.0 * k / 21;
    if (std::abs(x / 10 - std::round(x / 10)) < 0.1) continue;  // an element's edge
    EXPECT_EQ(none.DarkestNear(box.X(x), box.Y(20), 3), none.At(box.X(x), box.Y(20)).Luminance())
        << "a line at " << x;
  }
}

// The longest runs of white pixels inside a box of the picture, along x and
// along y: the light inside of the arrows.
struct WhiteRuns {
  int along_x = 0, along_y = 0;
};

WhiteRuns LongestWhiteRuns(const Png& png, int left, int top, int right, int bottom) {
  WhiteRuns runs;
  for (int y = top; y <= bottom; ++y) {
    int run = 0;
    for (int x = left; x <= right; ++x) {
      run = png.At(x, y).White() ? run + 1 : 0;
      runs.along_x = std::max(runs.along_x, run);
    }
  }
  for (int x = left; x <= right; ++x) {
    int run = 0;
    for (int y = top; y <= bottom; ++y) {
      run = png.At(x, y).White() ? run + 1 : 0;
      runs.along_y = std::max(runs.along_y, run);
    }
  }
  return runs;
}

// B is (k, 0) in element k: its arrows lie along x, longer where |B| is
// larger, and none is drawn without --arrows.
TEST_F(Picture, ArrowsDrawBOnAGrid) {
  WriteLinearResults(Grid());
  ASSERT_EQ(Run({"--picture", "plain.png"}).exit_status, 0);
  ASSERT_EQ(Run({"--arrows", "10"}).exit_status, 0);
  const Png plain(dir / "plain.png");
  const Png png(dir / "Model.png");
  const ModelBox box(png, 100, 40);
  ASSERT_GT(box.right - box.left, 400);
  const WhiteRuns none =
      LongestWhiteRuns(plain, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
  EXPECT_EQ(none.along_x, 0);
  const WhiteRuns top_row =
      LongestWhiteRuns(png, box.X(50), box.Y(40) + 3, box.right - 3, box.Y(30));
  EXPECT_GT(top_row.along_x, 40);
  EXPECT_LT(top_row.along_y, 15);
  // The bottom left, of |B| 1 to 3 against 40 at the top: too short to draw.
  const WhiteRuns small = LongestWhiteRuns(png, box.left + 3, box.Y(10), box.X(30), box.bottom - 3);
  EXPECT_LT(small.along_x, 10);
}

// A magnet's direction, (0, 1) in Ana.csv, is drawn on it as an upward
// arrow at its centroid, in every picture; not on any other region.
TEST_F(Picture, MagnetDirectionIsDrawnOnIt) {
  // The model's place, from a picture without the arrow across its middle.
  ASSERT_EQ(Run({"--picture", "plain.png"}).exit_status, 0);
  dir.Write("Ana.csv", Replaced(kAna, "2,IRON,2,2\r\n", "2,PMAG,2,2,0.0,1.0,0\r\n"));
  ASSERT_EQ(Run().exit_status, 0);
  const Png png(dir / "Model.png");
  const ModelBox box(Png(dir / "plain.png"), 100, 40);
  ASSERT_GT(box.right - box.left, 400);
  EXPECT_TRUE(Near(png.At(box.X(35), box.Y(5)), {0xC8, 0x41, 0x3C}, 0)) << "magnet red";
  const WhiteRuns magnet = LongestWhiteRuns(png, box.X(31), box.Y(39), box.X(59), box.Y(1));
  EXPECT_GT(magnet.along_y, 30);
  EXPECT_LT(magnet.along_x, 15);
  EXPECT_EQ(LongestWhiteRuns(png, box.X(1), box.Y(39), box.X(29), box.Y(1)).along_y, 0);
  EXPECT_EQ(LongestWhiteRuns(png, box.X(61), box.Y(39), box.X(99), box.Y(1)).along_y, 0);
}

// --labels writes each region's number on it: dark text on a light box
// where the region is one colour without them.
TEST_F(Picture, LabelsStandOnTheirRegions) {
  ASSERT_EQ(Run({"--picture", "plain.png"}).exit_status, 0);
  ASSERT_EQ(Run({"--labels"}).exit_status, 0);
  const Png plain(dir / "plain.png");
  const Png png(dir / "Model.png");
  const ModelBox box(png, 100, 40);
  ASSERT_GT(box.right - box.left, 400);
  // The centroids of regions 1 (coil) and 2 (iron).
  for (const double x : {15.0, 45.0}) {
    SCOPED_TRACE(x);
    const Colour fill = plain.At(box.X(x), box.Y(20));
    EXPECT_EQ(plain.DarkestNear(box.X(x), box.Y(20) - 4, 6), fill.Luminance());
    EXPECT_LT(png.DarkestNear(box.X(x), box.Y(20) - 4, 6), 90);
    int lightest = 0;
    for (int y = box.Y(20) - 10; y <= box.Y(20) + 10; ++y) {
      for (int i = box.X(x) - 12; i <= box.X(x) + 12; ++i) {
        lightest = std::max(lightest, png.At(i, y).Luminance());
      }
    }
    EXPECT_GT(lightest, fill.Luminance() + 40) << "no light box";
  }
}

// Prop.csv tells air from iron: material 2, a curve, is iron; material 3, a
// line of slope mu_0, air; the coil stays a coil whatever its material.
const std::string kProp =
    "3\r\n1,Copper,2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n"
    "2,Steel,3,nonlinear,\r\n1,0,0\r\n2,100,0.5\r\n3,1000,1.5\r\n"
    "3,Air,2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n";
const Colour kPaleBlue{0xC6, 0xDF, 0xF0};

TEST_F(Picture, AirIsToldFromIronByItsMaterial) {
  dir.Write("Prop.csv", kProp);
  ASSERT_EQ(Run().exit_status, 0);
  const Png png(dir / "Model.png");
  const ModelBox box(png, 100, 40);
  EXPECT_TRUE(Near(png.At(box.X(15), box.Y(25)), kCopper, 0));
  EXPECT_TRUE(Near(png.At(box.X(45), box.Y(25)), kIronGrey, 0));
  EXPECT_TRUE(Near(png.At(box.X(72), box.Y(15)), kPaleBlue, 0)) << png.At(box.X(72), box.Y(15));
  EXPECT_TRUE(Near(png.At(box.X(95), box.Y(5)), kSand, 0));
}

// Air all round the device (a ring of cells, region 3) is framed out: the
// picture shows the device's box, 80 x 40 mm, with its 4 mm margin; without
// Prop.csv nothing says it is air, and --window still chooses.
TEST_F(Picture, AirRoundEverythingIsFramedOut) {
  GridModel grid;
  grid.ny = 6;
  grid.height = 60;
  grid.region = [](int i, int j) {
    return i == 0 || i == 9 || j == 0 || j == 5 ? 3 : i < 5 ? 1 : 2;
  };
  dir.Write("Model.msh", grid.Mesh());
  struct Case {
    const char* name;
    bool prop;
    std::vector<std::string> arguments;
    double width, height;
  };
  const Case cases[] = {
      {"framed", true, {}, 88, 48},
      {"no Prop.csv", false, {}, 100, 60},
      {"window", true, {"--window", "0,0,100,60"}, 100, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prop) {
      dir.Write("Prop.csv", kProp);
    } else {
      std::remove((dir / "Prop.csv").c_str());
    }
    ASSERT_EQ(Run(c.arguments).exit_status, 0);
    const Png png(dir / "Model.png");
    const ModelBox box(png, c.width, c.height);
    EXPECT_NEAR(static_cast<double>(box.right - box.left) / (box.bottom - box.top),
                c.width / c.height, 0.02);
    // The coil, inside the air ring, at (30, 30).
    const double margin = (100 - c.width) / 2;
    EXPECT_TRUE(Near(png.At(box.X(30 - margin), box.Y(30 - margin)), kCopper, 0));
  }
}

// A window that holds no element is a usage error that gives the model's
// extent; nothing is written, an earlier Model.vtu and picture stay.
TEST_F(Picture, WindowWithoutElementsIsAUsageError) {
  dir.Write("Model.vtu", "an earlier Model.vtu\n");
  dir.Write("Model.png", "an earlier picture\n");
  const std::vector<std::string> before = dir.List();
  const RunResult run = Run({"--window", "200,-50,300.5,-10"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.standard_error,
            "sheetview: --window 200,-50,300.5,-10 holds no element of the model, which spans x "
            "from 0 to 100 and y from 0 to 40 (mm) (usage: " +
                kViewUsage + ")\n");
  EXPECT_EQ(dir.Read("Model.vtu"), "an earlier Model.vtu\n");
  EXPECT_EQ(dir.Read("Model.png"), "an earlier picture\n");
  EXPECT_EQ(dir.List(), before);
  // A window that takes in a corner of the model draws it.
  EXPECT_EQ(Run({"--window", "100,40,120,60"}).exit_status, 0);
}

// ---- the Windows build's pictures --------------------------------------------

// How far two pictures of one size are apart: the share of pixels of which
// a channel differs by more than 32 (of 255), and the mean difference of a
// channel over all pixels.
struct PictureDifference {
  double share_apart = 0.0;
  double mean = 0.0;
};

PictureDifference Compare(const Png& a, const Png& b) {
  long apart = 0;
  double sum = 0.0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Colour p = a.At(x, y), q = b.At(x, y);
      const int d[3] = {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)};
      sum += d[0] + d[1] + d[2];
      if (std::max({d[0], d[1], d[2]}) > 32) ++apart;
    }
  }
  const double pixels = static_cast<double>(a.width()) * a.height();
  return {apart / pixels, sum / (3 * pixels)};
}

// The Windows sheetview (GDI+) against the Linux one (cairo) on the example
// model with its results, each picture from the same options: the same
// layout and the same fill, pixel for pixel; they differ in how lines and
// texts are anti-aliased. Only when the Windows programs are under test.
TEST(PictureBackends, DrawTheSamePictures) {
  if (!WindowsProgramsUnderTest()) GTEST_SKIP() << "the Windows programs are not under test";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"flux", {}},
      {"regions", {"--show", "regions", "--labels"}},
      {"arrows", {"--arrows", "30", "--range", "0,0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir linux_dir, windows_dir;
    for (const TempDir* dir : {&linux_dir, &windows_dir}) {
      WriteModelInputs(*dir);
      WriteModelResults(*dir);
    }
    RunConditions native;
    native.native = true;
    ASSERT_EQ(RunIn(linux_dir.path(), SHEETVIEW_PATH, c.arguments, native).exit_status, 0);
    const RunResult windows = RunIn(windows_dir.path(), SHEETVIEW_PATH, c.arguments);
    ASSERT_EQ(windows.exit_status, 0) << windows.standard_error;
    const Png linux_png(linux_dir / "Model.png"), windows_png(windows_dir / "Model.png");
    ASSERT_TRUE(windows_png.ok());
    ASSERT_EQ(windows_png.width(), linux_png.width());
    ASSERT_EQ(windows_png.height(), linux_png.height());
    const PictureDifference difference = Compare(linux_png, windows_png);
    std::printf("%s: %.2f%% of the pixels apart by more than 32, mean difference %.2f of 255\n",
                c.name, 100 * difference.share_apart, difference.mean);
    // Under Wine, whose GDI+ draws lines without anti-aliasing, the edges of
    // lines and texts make the difference; a picture placed or coloured
    // otherwise is apart by far more than these bounds.
    EXPECT_LT(difference.share_apart, 0.07);
    EXPECT_LT(difference.mean, 4.5);
  }
}

}  // namespace
}  // namespace sheet::testing
