// Which columns of a sweep's results the curves draw, and the y axis's
// heading: the angle or the first current that varies along x, both torques
// by default, named columns in their order, and a missing name refused at
// the header with the closest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "common/text_source.h"
#include "formats/sweep_results.h"
#include "view/curve_columns.h"

namespace sheet {
namespace {

// Nine columns, indexed 0 to 8 in the tests below: point, angle, current A, current B, the two
// torques, the two flux linkages and energy; the bracketed units are left off when columns are
// named or listed.
const std::string kHeader =
    "point,angle (deg),current A (A),current B (A),torque by the band (N m/m),"
    "torque by virtual work (N m/m),flux linkage A (Wb/m),flux linkage B (Wb/m),energy (J/m)\n";

// Reads the given rows under the given header as if from a file named Model_sweep.csv, the name
// that begins each failure's message.
SweepResults Table(const std::string& rows, const std::string& header = kHeader) {
  return ReadSweepResults(TextSource::Memory("Model_sweep.csv", header + rows));
}

// Returns the RunFailure's text, or "chosen" when ChooseCurveColumns throws nothing, so a test can
// compare messages directly.
std::string Failure(const SweepResults& table, const std::vector<std::string>& names) {
  try {
    ChooseCurveColumns(table, names);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "chosen";
}

TEST(CurveColumns, AlongXTheAngleOrTheFirstCurrentThatVaries) {
  struct Case {
    const char* name;
    std::string rows;
    std::size_t x;
  };
  // Angle outranks the currents when both vary; in the "current B sweep" current A stays at 5, so
  // column 3 is chosen; with nothing varying, or one row, x falls back to column 0, the point.
  const Case cases[] = {
      {"angle sweep", "1,0,5,5,1,1,0,0,1\n2,10,5,5,2,2,0,0,1\n", 1},
      {"angle and currents", "1,0,0,1,1,1,0,0,1\n2,10,5,2,2,2,0,0,1\n", 1},
      {"current B sweep", "1,30,5,0,1,1,0,0,1\n2,30,5,10,2,2,0,0,1\n", 3},
      {"nothing varies", "1,30,5,0,1,1,0,0,1\n2,30,5,0,2,2,0,0,1\n", 0},
      {"one point", "1,30,5,0,1,1,0,0,1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseCurveColumns(Table(c.rows), {}).x, c.x);
  }
}

TEST(CurveColumns, BothTorquesByDefaultThoseWithValues) {
  // Columns 4 and 5 are the two torques.
  EXPECT_EQ(ChooseCurveColumns(Table("1,0,0,0,1,1,0,0,1\n2,5,0,0,2,2,0,0,1\n"), {}).y,
            (std::vector<std::size_t>{4, 5}));
  // Without a band sheetsolve leaves the torque by the band empty.
  EXPECT_EQ(ChooseCurveColumns(Table("1,0,0,0,,1,0,0,1\n2,5,0,0,,2,0,0,1\n"), {}).y,
            (std::vector<std::size_t>{5}));
  EXPECT_EQ(Failure(Table("1,0\n", "point,angle (deg)\n"), {}),
            "Model_sweep.csv:1:1: no torque column (\"torque by the band\", \"torque by virtual "
            "work\") to draw: name the columns with --columns");
}

TEST(CurveColumns, NamedColumnsInTheirOrder) {
  const SweepResults table = Table("1,0,0,0,1,1,0,0,1\n");
  // The chosen columns follow the order of the names given, not the table's order.
  EXPECT_EQ(ChooseCurveColumns(table, {"flux linkage B", "flux linkage A", "energy"}).y,
            (std::vector<std::size_t>{7, 6, 8}));
  EXPECT_EQ(Failure(table, {"energy", "flux linkage C"}),
            "Model_sweep.csv:1:1: no column \"flux linkage C\", which --columns names: did you "
            "mean \"flux linkage A\"?");
  // A name given with its unit is not matched; the message suggests the bare name.
  EXPECT_EQ(Failure(table, {"energy (J/m)"}),
            "Model_sweep.csv:1:1: no column \"energy (J/m)\", which --columns names: name it "
            "without its unit, \"energy\"");
  // With no close match the message lists every column, each without its unit.
  EXPECT_EQ(Failure(table, {"speed"}),
            "Model_sweep.csv:1:1: no column \"speed\", which --columns names; "
            "the columns are \"point\", \"angle\", \"current A\", \"current B\", \"torque by "
            "the band\", \"torque by virtual work\", \"flux linkage A\", \"flux linkage B\", "
            "\"energy\"");
}

TEST(CurveColumns, YHeadingNamesWhatTheCurvesShare) {
  const SweepResults table = Table("1,0,0,0,1,1,0,0,1\n");
  struct Case {
    std::vector<std::size_t> y;
    const char* heading;
  };
  // Columns sharing a quantity get its common name and unit; a column repeated keeps its full
  // name; mixed quantities list their units; the point column has no unit, so {2, 0} gives only
  // "A".
  const Case cases[] = {
      {{4, 5}, "torque (N m/m)"},
      {{6, 7}, "flux linkage (Wb/m)"},
      {{2, 3}, "current (A)"},
      {{8}, "energy (J/m)"},
      {{5, 5}, "torque by virtual work (N m/m)"},
      {{6, 4, 8}, "Wb/m, N m/m, J/m"},
      {{2, 0}, "A"},
      {{0, 0}, "point"},
  };
  for (const Case& c : cases) EXPECT_EQ(YHeading(table, c.y), c.heading);
}

}  // namespace
}  // namespace sheet
