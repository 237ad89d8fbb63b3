// t-prop-data.txt: five records per region row, written from the analysis
// sheet and the tables the B-H stage left behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

const std::string kOneNodeMesh =
    "h1\r\nh2\r\nh3\r\n0,1\r\nNodes\r\n1,0.0,0.0,0\r\nEnd\r\nElements\r\n";
// The all-zero form of the last three records of a region row. A PMAG row puts its values in the
// first of these, and a COIL row in the third.
const std::string kZeroRow =
    "         0  0.00000E+000  0.00000E+000  0.00000E+000  0.00000E+000  0.00000E+000\r\n";
// The second record of every region row in these tests, whether or not the material is found in
// Prop.csv.
const std::string kZeroProperty = "  0.00000E+000  0.00000E+000  0.00000E+000  0.00000E+000\r\n";
// Ends the file after the last region row, and is the whole file when there are no region rows.
const std::string kClosing = "         0        0        0        0        0        0\r\n";

// Builds a region row's first record: the position right-aligned in 10 columns, then the material
// in 9, then four zero fields. For example, Region("1", "2") gives nine spaces, 1, eight spaces,
// 2. Arguments longer than 10 and 9 characters make the space counts wrap around.
std::string Region(const std::string& position, const std::string& material) {
  return std::string(10 - position.size(), ' ') + position + std::string(9 - material.size(), ' ') +
         material + "        0        0        0        0\r\n";
}

struct Model {
  std::string ana;
  std::string prop;
};

// Runs sheetprep -v on the model in a fresh directory and returns that directory for reading. An
// empty prop writes no Prop.csv at all. A wrong exit status is reported, but the directory is
// still returned.
TempDir RunModel(const Model& model, int expected_status = 0) {
  TempDir dir;
  dir.Write("Ana.csv", model.ana);
  if (!model.prop.empty()) dir.Write("Prop.csv", model.prop);
  dir.Write("Model.msh", kOneNodeMesh);
  const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
  EXPECT_EQ(run.exit_status, expected_status) << run.standard_error;
  return dir;
}

// A count of 0 and a negative count both mean no region rows.
TEST(PropertyTable, NoRegionRowsGiveTheClosingRecordOnly) {
  for (const std::string count : {"0", "-3"}) {
    TempDir dir = RunModel({"t\r\n2DIM\r\n" + count + "\r\n0\r\n", ""});
    EXPECT_EQ(dir.Read("t-prop-data.txt"), kClosing) << count;
  }
}

// Material 2 is found in Prop.csv, yet an IRON row leaves every trailing record at zero.
TEST(PropertyTable, OrdinaryRowWithItsMaterialFound) {
  TempDir dir =
      RunModel({"t\r\n2DIM\r\n1\r\n3,IRON,2,2\r\n0\r\n", "1\r\n2,Steel,1,x,\r\n1,0,0\r\n"});
  EXPECT_EQ(dir.Read("t-prop-data.txt"),
            Region("1", "2") + kZeroProperty + kZeroRow + kZeroRow + kZeroRow + kClosing);
}

TEST(PropertyTable, MagnetRecordCarriesDirectionAndMagnetValue) {
  // Material 4 is a magnet material: its last point 12000 gives 1.2.
  TempDir dir = RunModel({"t\r\n2DIM\r\n1\r\n5,PMAG,4,4,0.0,1.0,0\r\n0\r\n",
                          "1\r\n4,Ferrite,2,m,\r\n1,0,0\r\n2,-900,12000\r\n"});
  // The third magnet value, 0, is the integer field; 0.0 and 1.0 fill the next two fields; 1.2 is
  // 12000 divided by 10000.
  EXPECT_EQ(
      dir.Read("t-prop-data.txt"),
      Region("1", "4") + kZeroProperty +
          "         0  0.00000E+000  1.00000E+000  0.00000E+000  1.20000E+000  0.00000E+000\r\n" +
          kZeroRow + kZeroRow + kClosing);
}

TEST(PropertyTable, SecondMagnetAndCoilRowsUseTheSecondEntries) {
  const std::string ana =
      "t\r\n2DIM\r\n5\r\n"
      "1,PMAG,4,4,0.1,0.2,1.0\r\n"
      "2,COIL,3,3\r\n"
      "3,IRON,2,2\r\n"
      "4,PMAG,6,6,-0.5,0.25,0.999\r\n"
      "5,COIL,3,3\r\n"
      "2\r\n1,1,2.5\r\n2,1,-7.75\r\n";
  const std::string prop = "2\r\n4,A,1,m,\r\n1,0,10000\r\n6,B,1,m,\r\n1,0,-5000\r\n";
  TempDir dir = RunModel({ana, prop});
  // The two COIL rows take the coil entries 2.5 and -7.75 in order, in the fourth field of their
  // fifth record. The third magnet value is cut to an integer: 1.0 gives 1 and 0.999 gives 0.
  // Material 6's -5000 becomes -0.5.
  const std::string expected =
      Region("1", "4") + kZeroProperty +
      "         1  1.00000E-001  2.00000E-001  0.00000E+000  1.00000E+000  0.00000E+000\r\n" +
      kZeroRow + kZeroRow +  //
      Region("2", "3") + kZeroProperty + kZeroRow + kZeroRow +
      "         0  0.00000E+000  0.00000E+000  0.00000E+000  2.50000E+000  0.00000E+000\r\n" +
      Region("3", "2") + kZeroProperty + kZeroRow + kZeroRow + kZeroRow +  //
      Region("4", "6") + kZeroProperty +
      "         0 -5.00000E-001  2.50000E-001  0.00000E+000 -5.00000E-001  0.00000E+000\r\n" +
      kZeroRow + kZeroRow +  //
      Region("5", "3") + kZeroProperty + kZeroRow + kZeroRow +
      "         0  0.00000E+000  0.00000E+000  0.00000E+000 -7.75000E+000  0.00000E+000\r\n" +
      kClosing;
  EXPECT_EQ(dir.Read("t-prop-data.txt"), expected);
}

// Material 4 is first named on a "COIL" row, so the B-H stage keeps no
// magnet value for it: a "PMAG" row of material 4 gets 0.0, never the value
// of another material.
TEST(PropertyTable, MagnetRowWithoutMagnetEntryGetsZero) {
  const std::string ana =
      "t\r\n2DIM\r\n3\r\n1,PMAG,7,7,0,1,0\r\n2,COIL,4,4\r\n3,PMAG,4,4,1,0,-2.9\r\n1\r\n1,1,1.5\r\n";
  const std::string prop = "2\r\n7,M,1,m,\r\n1,0,8000\r\n4,C,1,c,\r\n1,0,3000\r\n";
  TempDir dir = RunModel({ana, prop});
  const std::string content = dir.Read("t-prop-data.txt");
  // Row 1 gets material 7's last point, 8000, as 0.8.
  EXPECT_NE(
      content.find(
          "         0  0.00000E+000  1.00000E+000  0.00000E+000  8.00000E-001  0.00000E+000\r\n"),
      std::string::npos);
  // Row 3's -2.9 is cut toward zero to -2, and its magnet field stays 0.0 rather than taking 0.8
  // or material 4's coil point 3000.
  EXPECT_NE(
      content.find(
          "        -2  1.00000E+000  0.00000E+000  0.00000E+000  0.00000E+000  0.00000E+000\r\n"),
      std::string::npos)
      << content;
}

// Material 9 has no row in Prop.csv, yet the run still succeeds and writes zero records for it.
TEST(PropertyTable, RowWhoseMaterialHasNoSheetRowGetsZeroProperty) {
  TempDir dir = RunModel(
      {"t\r\n2DIM\r\n2\r\n1,IRON,2,2\r\n2,AIR,9,9\r\n0\r\n", "1\r\n2,Steel,1,x,\r\n1,0,0\r\n"});
  EXPECT_EQ(dir.Read("t-prop-data.txt"), Region("1", "2") + kZeroProperty + kZeroRow + kZeroRow +
                                             kZeroRow + Region("2", "9") + kZeroProperty +
                                             kZeroRow + kZeroRow + kZeroRow + kClosing);
}

// A third magnet value beyond the 32-bit range cannot be written as the
// record's integer: the run fails there, keeping the records before it.
TEST(PropertyTable, MagnetAxisBeyondThirtyTwoBitsFails) {
  // 1e10 lies above 2147483647 and -3e9 lies below -2147483648.
  for (const std::string value : {"1e10", "-3e9"}) {
    TempDir dir;
    dir.Write("Ana.csv", "t\r\n2DIM\r\n2\r\n1,IRON,2,2\r\n2,PMAG,4,4,0,1," + value + "\r\n0\r\n");
    dir.Write("Prop.csv", "1\r\n2,Steel,1,x,\r\n1,0,0\r\n");
    dir.Write("Model.msh", kOneNodeMesh);
    // A later output, seeded so the check below shows that the failed run leaves it as it was.
    dir.Write("t-fixc-data.txt", "old");
    const RunResult run = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error,
              "sheetprep: Ana.csv: the third magnet value of region row 2 does not fit a 32-bit "
              "integer\n");
    // Region 2 stops after its first two records, just before the record that would hold the third
    // value.
    EXPECT_EQ(dir.Read("t-prop-data.txt"), Region("1", "2") + kZeroProperty + kZeroRow + kZeroRow +
                                               kZeroRow + Region("2", "4") + kZeroProperty);
    EXPECT_EQ(dir.Read("t-fixc-data.txt"), "old");
  }
}

}  // namespace
}  // namespace sheet::testing
