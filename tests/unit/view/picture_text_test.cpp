// The picture's texts from the user's files: Ana.csv's title and kinds may
// hold any bytes, and cairo draws UTF-8 only (any other text fails the
// drawing), so each is made UTF-8 that still reads as what was written.
#include <gtest/gtest.h>

#include <string>

#include "view/picture_text.h"

namespace sheet {
namespace {

TEST(DisplayText, KeepsUtf8AndReadsOtherBytesAsLatin1) {
  struct Case {
    const char* name;
    std::string bytes, text;
  };
  const Case cases[] = {
      {"plain", "C-core actuator, 2 coils", "C-core actuator, 2 coils"},
      {"empty", "", ""},
      {"control characters", "a\tb\rc\nd\x7f", "a b c d "},
      {"zero byte", std::string("a\0b", 3), "a b"},
      {"UTF-8 of two, three and four bytes", "Gr\xc3\xb6\xc3\x9f \xe2\x80\x94 \xf0\x9f\x98\x80",
       "Gr\xc3\xb6\xc3\x9f \xe2\x80\x94 \xf0\x9f\x98\x80"},
      {"Latin-1", "caf\xe9 \xff", "caf\xc3\xa9 \xc3\xbf"},
      {"sequence cut by the end", "x\xe2\x82", "x\xc3\xa2\xc2\x82"},
      {"lead byte before ASCII", "\xc3(", "\xc3\x83("},
      {"continuation byte alone", "\x80", "\xc2\x80"},
      {"byte that leads nothing", "\xf8\xfe", "\xc3\xb8\xc3\xbe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayText(c.bytes), c.text);
  }
}

// cairo refuses UTF-8 that is not the shortest form of a character: such a
// sequence is read byte by byte as Latin-1, like any other byte that is not
// UTF-8, so that the picture is still drawn.
TEST(DisplayText, ReadsSequencesOfNoCharacterAsLatin1) {
  struct Case {
    const char* name;
    std::string bytes, text;
  };
  const Case cases[] = {
      {"overlong of two bytes", "\xc0\x80", "\xc3\x80\xc2\x80"},
      {"overlong of three bytes", "\xe0\x80\x80", "\xc3\xa0\xc2\x80\xc2\x80"},
      {"overlong of four bytes", "\xf0\x80\x80\x80", "\xc3\xb0\xc2\x80\xc2\x80\xc2\x80"},
      {"surrogate U+D800", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
      {"noncharacter U+FFFE", "\xef\xbf\xbe", "\xc3\xaf\xc2\xbf\xc2\xbe"},
      {"noncharacter U+FDD0", "\xef\xb7\x90", "\xc3\xaf\xc2\xb7\xc2\x90"},
      {"noncharacter U+1FFFF", "\xf0\x9f\xbf\xbf", "\xc3\xb0\xc2\x9f\xc2\xbf\xc2\xbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayText(c.bytes), c.text);
  }
  // The characters next to those are kept.
  const char* const kept[] = {
      "\xc2\x80",     "\xdf\xbf",     "\xe0\xa0\x80", "\xed\x9f\xbf",     "\xee\x80\x80",
      "\xef\xb7\x8f", "\xef\xb7\xb0", "\xef\xbf\xbd", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbd",
  };
  for (const std::string character : kept) EXPECT_EQ(DisplayText(character), character);
}

// A legend line names the region by its kind text: a text of a kind's length
// (four characters) or less as it stands, a longer one as the region's name
// (its first 64 characters) with the kind it makes, five characters too.
TEST(LegendLine, ShowsALongerKindTextAsANameWithItsKind) {
  struct Case {
    std::string text;
    std::int32_t first_material, second_material;
    std::string line;
  };
  const std::string long_name(70, 'n');
  const Case cases[] = {
      {"IRON", 1, 1, "region 1: IRON, material 1"},
      {"AIR", 2, 3, "region 2: AIR, material 2 and 3"},
      {"COIL", 4, 4, "region 3: COIL, material 4"},
      {"", 5, 5, "region 4: (no kind), material 5"},
      {"STEEL", 6, 6, "region 5: STEEL (ordinary), material 6"},
      {"COILS", 7, 7, "region 6: COILS (ordinary), material 7"},
      {"PMAG north", 8, 8, "region 7: PMAG north (ordinary), material 8"},
      {long_name, 9, 9, "region 8: " + long_name.substr(0, 64) + " (ordinary), material 9"},
  };
  RegionTable regions;
  regions.present = true;
  for (const Case& c : cases) {
    // As the analysis sheet's reader keeps a kind text.
    regions.rows.push_back({c.text.substr(0, kKindTextKept), c.first_material, c.second_material,
                            c.text.size() > kKindTextKept, c.text.substr(0, kRegionNameKept)});
  }
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(LegendLine(regions, static_cast<std::int32_t>(k + 1)), cases[k].line);
  }
  EXPECT_EQ(LegendLine(regions, 9), "region 9: no row in Ana.csv");
}

}  // namespace
}  // namespace sheet
