// Prop.csv read for the picture's colours: which materials are air and which
// iron, by the rows that sheetprep would take.
#include <gtest/gtest.h>

#include <string>

#include "common/fatal_exit.h"
#include "view/material_magnetism.h"

namespace sheet {
namespace {

// Each region row names the same material in both material fields, and the table is marked
// present.
RegionTable Regions(std::initializer_list<std::pair<const char*, std::int32_t>> rows) {
  RegionTable regions;
  regions.present = true;
  for (const auto& [kind, material] : rows) {
    RegionRow row;
    row.kind = kind;
    row.first_material = row.second_material = material;
    regions.rows.push_back(row);
  }
  return regions;
}

TEST(MaterialMagnetism, TellsAirFromIronByTheCurve) {
  // Material 1 has two rows; material 4 is named by no region, material 5 has no points, and the
  // region naming 6 finds no row.
  const std::string prop =
      "6\n"
      "1,Air,2,linear,\n1,0,0\n2,1000000,1.2566\n"
      "2,Steel,3,nonlinear,\n1,0,0\n2,100,0.5\n3,1000,1.5\n"
      "3,Ferrite,2,linear,\n1,0,0\n2,1000,1.2566\n"
      "4,Unused,1,linear,\n1,0,0\n"
      "5,Empty,0,linear,\n"
      "1,Later row of material 1,3,nonlinear,\n1,0,0\n2,1,1\n3,2,2\n";
  TextReader reader(prop, "Prop.csv");
  const RegionTable regions = Regions({{"AIR", 1}, {"IRON", 2}, {"CORE", 3}, {"X", 5}, {"Y", 6}});
  const auto found = ReadMaterialMagnetism(reader, regions);
  EXPECT_EQ(found.at(1), Magnetism::air) << "the first row of a material counts";
  EXPECT_EQ(found.at(2), Magnetism::iron);
  EXPECT_EQ(found.at(3), Magnetism::iron) << "a line of mu_r 1000";
  EXPECT_EQ(found.at(5), Magnetism::unknown) << "no points";
  EXPECT_FALSE(found.contains(4)) << "named by no region";
  EXPECT_FALSE(found.contains(6)) << "without a row";
}

// A HYST material's point lines may carry further fields, as sheetprep
// reads them.
TEST(MaterialMagnetism, ReadsAHysteresisRowWithItsFurtherFields) {
  // The trailing 5 and 6 on each point line are the further fields the reader must skip.
  const std::string prop = "1\n7,Hyst,3,nonlinear,\n1,0,0,5,6\n2,100,1,5,6\n3,200,1.5,5,6\n";
  TextReader reader(prop, "Prop.csv");
  EXPECT_EQ(ReadMaterialMagnetism(reader, Regions({{"HYST", 7}})).at(7), Magnetism::iron);
}

TEST(MaterialMagnetism, ASheetThatDoesNotReadEndsTheRun) {
  // The count says two materials but only one follows, so the read fails.
  const std::string prop = "2\n1,Air,2,linear,\n1,0,0\n";
  TextReader reader(prop, "Prop.csv");
  EXPECT_THROW(ReadMaterialMagnetism(reader, Regions({{"AIR", 2}})), RunFailure);
}

}  // namespace
}  // namespace sheet
