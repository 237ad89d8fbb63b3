// The starting Ana.csv of `sheetmesh --sheet`: the kinds guessed from the
// names of the physical groups, the names made safe for a CSV field, and
// every sheet read back by Ana.csv's reader with each row's name and kind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/fatal_exit.h"
#include "formats/analysis_sheet.h"
#include "mesh/starting_sheet.h"
#include "prep/model_check.h"

namespace sheet {
namespace {

// Matching ignores case and takes plurals and words joined in CamelCase, like "LeftCoil" and
// "InnerMagnet". "recoil", "electromagnet", "magnetic", "upm" and "pump" give no kind. When both a
// coil word and a magnet word appear, as in "magnet coil", the result is COIL.
TEST(StartingSheet, GuessesCoilsAndMagnetsFromTheGroupNames) {
  const struct {
    std::string_view name;
    std::string_view kind;
  } cases[] = {
      {"coil", "COIL"},
      {"Coil in", "COIL"},
      {"coil_out", "COIL"},
      {"COILS", "COIL"},
      {"LeftCoil", "COIL"},
      {"winding 2", "COIL"},
      {"PrimaryWindings", "COIL"},
      {"magnet coil", "COIL"},  // a coil first
      {"magnet", "PMAG"},
      {"Magnet_N", "PMAG"},
      {"magnets", "PMAG"},
      {"pm", "PMAG"},
      {"PM1", "PMAG"},
      {"PMAG", "PMAG"},
      {"rotor pm", "PMAG"},
      {"InnerMagnet", "PMAG"},
      {"air", ""},
      {"iron", ""},
      {"recoil", ""},
      {"electromagnet", ""},
      {"magnetic core", ""},
      {"Magnetisation", ""},
      {"HYST", ""},
      {"hysteresis", ""},
      {"pump", ""},
      {"", ""},
      {"coi l", ""},
      {"upm", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GuessRegionKind(c.name), c.kind) << c.name;
}

// Commas, semicolons, CR and LF each become one blank, so "\r\n" gives two blanks. Double quotes
// are dropped, and blanks and tabs at either end are trimmed. For example, "\tiron " gives "iron",
// and a name of only blanks gives "".
TEST(StartingSheet, MakesANameSafeForACsvField) {
  const struct {
    std::string_view name;
    std::string_view field;
  } cases[] = {
      {"air", "air"},
      {"coil, left", "coil  left"},
      {"a;b", "a b"},
      {"\"quoted\"", "quoted"},
      {"two\r\nlines", "two  lines"},
      {"\tiron ", "iron"},
      {"   ", ""},
      {"", ""},
      {"Fl\xC3\xA4"
       "che",
       "Fl\xC3\xA4"
       "che"},  // UTF-8 as it stands
  };
  for (const auto& c : cases) EXPECT_EQ(SheetFieldText(c.name), c.field) << c.name;
}

// Builds a report where each given region number has the same entry, along with the group names.
// `surfaces` marks the regions as surfaces rather than groups.
ConversionReport Regions(std::initializer_list<std::int64_t> numbers, PhysicalNames names,
                         bool surfaces = false) {
  ConversionReport report;
  for (const std::int64_t number : numbers) report.regions[number] = {1, 0, 0.5};
  report.names = std::move(names);
  report.regions_are_surfaces = surfaces;
  return report;
}

// Writes a starting Ana.csv for the report into a string, under the given title line.
std::string Written(const ConversionReport& report, const std::string& title = "Gmsh mesh m.msh") {
  std::string text;
  OutputFile out(&text, "Ana.csv");
  WriteStartingSheet(out, report, title, "m.msh");
  out.Close();
  return text;
}

// Parses the text with Ana.csv's own reader, so the starting sheet is checked against what
// sheetprep reads.
AnalysisSheet ReadBack(const std::string& text) {
  TextReader reader(std::string_view(text), "Ana.csv");
  AnalysisSheet sheet;
  ParseAnalysisSheet(reader, sheet);
  return sheet;
}

// Rows run from 1 up to the highest region, 8. Row 5 has no elements and becomes "unused". Row 6's
// name " " trims to nothing and becomes "region 6", and row 7 has no name and becomes "region 7".
// Group 9 has no elements and gets no row. Coil and magnet rows carry their kind as their name.
// The 70-character name is written whole but reads back cut to 64.
TEST(StartingSheet, ReadsBackWithEveryRowsNameAndKind) {
  const std::string long_name(70, 'n');
  const ConversionReport report = Regions({1, 2, 3, 4, 6, 7, 8}, {{1, "coil in"},
                                                                  {2, "Magnet"},
                                                                  {3, "air, outer"},
                                                                  {4, long_name},
                                                                  {6, " "},
                                                                  {8, "HYST"},
                                                                  {9, "a group without elements"}});
  const std::string text = Written(report);
  EXPECT_EQ(text,
            "Gmsh mesh m.msh\r\n2DIM\r\n8\r\n"
            "1,COIL,1,1\r\n"
            "2,PMAG,2,2,0,1,0\r\n"
            "3,air  outer,3,3\r\n"
            "4," +
                long_name +
                ",4,4\r\n"
                "5,unused,5,5\r\n"
                "6,region 6,6,6\r\n"
                "7,region 7,7,7\r\n"
                "8,HYST,8,8\r\n"
                "1\r\n1,1,0\r\n");
  const AnalysisSheet sheet = ReadBack(text);
  EXPECT_EQ(DisplayTitle(sheet.title), "Gmsh mesh m.msh");
  EXPECT_TRUE(sheet.IsTwoDimensional());
  ASSERT_EQ(sheet.rows.size(), 8u);
  const std::string names[] = {"COIL",   "PMAG",     "air  outer", long_name.substr(0, 64),
                               "unused", "region 6", "region 7",   "HYST"};
  for (std::size_t r = 0; r < 8; ++r) {
    SCOPED_TRACE(r + 1);
    EXPECT_EQ(sheet.rows[r].name, names[r]);
    EXPECT_EQ(sheet.rows[r].first_material, static_cast<std::int32_t>(r + 1));
    EXPECT_EQ(sheet.rows[r].second_material, static_cast<std::int32_t>(r + 1));
    // No kind that sheetprep's check would take for a misspelt one.
    EXPECT_EQ(IntendedKind(sheet.rows[r].kind), "");
  }
  // Only the COIL row is a coil row, and the sheet declares one coil with a current of 0.
  EXPECT_EQ(sheet.coil_row_count, 1);
  EXPECT_EQ(sheet.declared_coil_count, 1);
  EXPECT_EQ(sheet.coil_currents, std::vector<double>{0.0});
  ASSERT_EQ(sheet.magnet_directions.size(), 1u);
  EXPECT_EQ(sheet.magnet_directions[0], (std::array<double, 3>{0.0, 1.0, 0.0}));
}

// Without physical groups, each surface is named "surface N". The rows come out ordered 1, 2
// whatever the order of the regions given. The final "0" follows, as no row is a coil.
TEST(StartingSheet, NamesTheSurfacesOfAMeshWithoutGroups) {
  EXPECT_EQ(Written(Regions({2, 1}, {}, true)),
            "Gmsh mesh m.msh\r\n2DIM\r\n2\r\n1,surface 1,1,1\r\n2,surface 2,2,2\r\n0\r\n");
}

// "Gmsh mesh " plus 69 letters is 79 bytes. The two-byte é would carry the title past its limit,
// so the cut falls before it rather than inside it. The second check shows that a comma and a
// newline in the title each become a blank.
TEST(StartingSheet, KeepsTheTitleShortWholeAndOnOneLine) {
  const std::string title = "Gmsh mesh " + std::string(69, 'm') + "\xC3\xA9" + std::string(20, 'x');
  const std::string written = Written(Regions({1}, {}), title);
  EXPECT_EQ(written.substr(0, written.find("\r\n")), "Gmsh mesh " + std::string(69, 'm'));
  EXPECT_EQ(DisplayTitle(ReadBack(Written(Regions({1}, {}), "Gmsh mesh a,b\nc.msh")).title),
            "Gmsh mesh a b c.msh");
}

// The highest region number sets the row count. One past kMostStartingRows is refused with advice
// to renumber the groups, while exactly kMostStartingRows gives that many rows.
TEST(StartingSheet, RefusesRegionNumbersFarBeyondTheRows) {
  try {
    Written(Regions({1, kMostStartingRows + 1}, {}));
    ADD_FAILURE() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "m.msh: --sheet: the region numbers go up to 100001, and Ana.csv takes its rows by "
              "position: a starting Ana.csv would need 100001 region rows, more than 100000; give "
              "the physical surface groups the tags 1, 2, ...");
  }
  EXPECT_EQ(ReadBack(Written(Regions({kMostStartingRows}, {}))).rows.size(),
            static_cast<std::size_t>(kMostStartingRows));
}

}  // namespace
}  // namespace sheet
