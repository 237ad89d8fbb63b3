// sheetview --curves: a sweep's results table drawn as curves, decoded with
// cairo. The checks hold wherever the layout puts the plot: each curve's
// colour is there, and it falls or rises with its values from left to
// right; the summary names what was drawn. The failures, each at its place
// with its message, leave an earlier picture as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/png_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// The first two curves' colours.
constexpr Colour kFirst{0, 114, 178};
constexpr Colour kSecond{213, 94, 0};

// The pixels of a curve's colour left of the legend: how many, and the
// mean height of those in the left and in the right quarter of their span.
struct CurveTrace {
  int pixels = 0;
  double left_y = 0, right_y = 0;
};

CurveTrace Trace(const Png& png, Colour colour) {
  std::vector<std::pair<int, int>> found;
  int low = png.width(), high = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width() * 3 / 4; ++x) {
      if (!Near(png.At(x, y), colour, 30)) continue;
      found.emplace_back(x, y);
      low = std::min(low, x);
      high = std::max(high, x);
    }
  }
  CurveTrace trace;
  trace.pixels = static_cast<int>(found.size());
  int left = 0, right = 0;
  for (const auto& [x, y] : found) {
    if (x <= low + (high - low) / 4) {
      trace.left_y += y;
      ++left;
    } else if (x >= high - (high - low) / 4) {
      trace.right_y += y;
      ++right;
    }
  }
  if (left > 0) trace.left_y /= left;
  if (right > 0) trace.right_y /= right;
  return trace;
}

const std::string kAngleSweep = Crlf(
    "point,angle (deg),torque by the band (N m/m),torque by virtual work (N m/m),energy "
    "(J/m),coenergy (J/m)\n"
    "1,0,0,10,10,9\n2,30,-40,-30,12,9\n3,60,-69,-59,13,9\n4,90,-80,-70,14,9\n");

// Two windings, B's current swept at a fixed angle: flux linkage against it.
const std::string kCurrentSweep = Crlf(
    "point,angle (deg),current A (A),current B (A),torque by the band (N m/m),torque by virtual "
    "work (N m/m),flux linkage A (Wb/m),flux linkage B (Wb/m),energy (J/m),coenergy (J/m)\n"
    "1,15,2,0,1,1,0.01,0.002,1,1\n2,15,2,5,1,1,0.012,0.02,1,1\n3,15,2,10,1,1,0.014,0.04,1,1\n");

class Curves : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& arguments) {
    return RunIn(dir.path(), SHEETVIEW_PATH, arguments);
  }
  TempDir dir;
};

TEST_F(Curves, BothTorquesAgainstTheAngleByDefault) {
  dir.Write("Model_sweep.csv", kAngleSweep);
  const RunResult run = Run({"-v", "--curves"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error,
            "sheetview: drew torque by the band, torque by virtual work against angle at 4 "
            "points of Model_sweep.csv into Model_sweep.png (1200x900 PNG)\n");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Model_sweep.csv", "Model_sweep.png"}));
  const Png png(dir / "Model_sweep.png");
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 1200);
  EXPECT_EQ(png.height(), 900);
  for (const Colour colour : {kFirst, kSecond}) {
    SCOPED_TRACE(::testing::Message() << colour);
    const CurveTrace trace = Trace(png, colour);
    EXPECT_GT(trace.pixels, 200);
    EXPECT_GT(trace.right_y, trace.left_y + 200) << "the torque falls with the angle";
  }
  // The background and the dark axes, ticks and texts.
  EXPECT_TRUE(png.At(3, 3).White());
  int dark = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) dark += png.At(x, y).Luminance() < 60;
  }
  EXPECT_GT(dark, 2000);
}

TEST_F(Curves, FluxLinkageAgainstTheCurrentThatVaries) {
  dir.Write("Model_sweep.csv", kCurrentSweep);
  const RunResult run = Run({"-v", "--curves", "--columns", "flux linkage A, flux linkage B",
                             "--picture", "linkage.png", "--size", "800x600"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error,
            "sheetview: drew flux linkage A, flux linkage B against current B at 3 points of "
            "Model_sweep.csv into linkage.png (800x600 PNG)\n");
  const Png png(dir / "linkage.png");
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 800);
  EXPECT_EQ(png.height(), 600);
  for (const Colour colour : {kFirst, kSecond}) {
    SCOPED_TRACE(::testing::Message() << colour);
    const CurveTrace trace = Trace(png, colour);
    EXPECT_GT(trace.pixels, 100);
    EXPECT_LT(trace.right_y, trace.left_y) << "the flux linkage rises with the current";
  }
}

TEST_F(Curves, TableNamedAfterTheOptionGivesThePictureItsName) {
  dir.Write("run 2.csv", kAngleSweep);
  const RunResult run = Run({"-v", "run 2.csv", "--curves", "--columns", "energy"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.standard_error,
            "sheetview: drew energy against angle at 4 points of run 2.csv into run 2.png "
            "(1200x900 PNG)\n");
  const Png png(dir / "run 2.png");
  ASSERT_TRUE(png.ok());
  EXPECT_GT(Trace(png, kFirst).pixels, 100);
  EXPECT_EQ(Trace(png, kSecond).pixels, 0) << "one curve";
}

TEST_F(Curves, SvgAndPdfByTheNamesEnding) {
  dir.Write("Model_sweep.csv", kAngleSweep);
  ASSERT_EQ(Run({"--curves", "--picture", "torque.svg"}).exit_status, 0);
  ASSERT_EQ(Run({"--curves", "--picture", "torque.pdf"}).exit_status, 0);
  const std::string svg = dir.Read("torque.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"900pt\" height=\"675pt\""), std::string::npos) << svg.substr(0, 300);
  EXPECT_EQ(dir.Read("torque.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(Curves, FailuresAtTheirPlaceLeaveAnEarlierPicture) {
  struct Case {
    const char* name;
    const char* table;  // nullptr: no Model_sweep.csv
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {"no table",
       nullptr,
       {},
       "Model_sweep.csv: there is no such file: sheetsolve --sweep TABLE writes the sweep's "
       "results there"},
      {"no rows",
       "point,angle (deg),energy (J/m)\r\n",
       {},
       "Model_sweep.csv:2:1: the table has no points: sheetsolve --sweep writes a row for each "
       "point after the header"},
      {"not a number",
       "point,angle (deg),energy (J/m)\r\n1,0,1\r\n2,5,1..5\r\n",
       {},
       "Model_sweep.csv:3:5: expected a number in column \"energy\", found \"1..5\""},
      {"not a results table",
       "angle\r\n0\r\n",
       {},
       "Model_sweep.csv:1:1: expected the header of a sweep's results, \"point,angle "
       "(deg),...\", found \"angle\""},
      {"a column it lacks",
       "point,angle (deg),flux linkage A (Wb/m)\r\n1,0,1\r\n",
       {"--columns", "flux linkage A,flux linkage B"},
       "Model_sweep.csv:1:1: no column \"flux linkage B\", which --columns names: did you mean "
       "\"flux linkage A\"?"},
      {"no torque",
       "point,angle (deg),energy (J/m)\r\n1,0,1\r\n",
       {},
       "Model_sweep.csv:1:1: no torque column (\"torque by the band\", \"torque by virtual "
       "work\") to draw: name the columns with --columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir fresh;
    if (c.table != nullptr) fresh.Write("Model_sweep.csv", c.table);
    fresh.Write("Model_sweep.png", "earlier");
    std::vector<std::string> arguments = {"-v", "--curves"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const RunResult run = RunIn(fresh.path(), SHEETVIEW_PATH, arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error, "sheetview: " + c.message + "\n");
    EXPECT_EQ(fresh.Read("Model_sweep.png"), "earlier");
  }
}

}  // namespace
}  // namespace sheet::testing
