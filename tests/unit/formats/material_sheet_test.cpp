// Prop.csv's row of a material found as a run finds it, with the places of
// its head line and points that messages name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/fatal_exit.h"
#include "formats/material_sheet.h"

namespace sheet {
namespace {

constexpr std::string_view kSheet =
    "3\r\n"
    "1,Air,2,linear,\r\n1,0,0\r\n2,1000000,1.2566\r\n"
    "7,Steel,3,nonlinear,\r\n1,0,0\r\n2,100,0.5\r\n 3,400,1.1\r\n"
    "7,Later steel,2,linear,\r\n1,0,0\r\n2,1,1\r\n"
    "9,Beyond the row count,2,linear,\r\n1,0,0\r\n2,1,1\r\n";

std::optional<MaterialRowFound> Find(std::int32_t m, std::string_view bytes = kSheet) {
  return FindMaterialRow(TextSource::Memory("Prop.csv", bytes), m, false);
}

TEST(MaterialSheet, FindsTheFirstRowOfTheNumberWithItsPlaces) {
  const std::optional<MaterialRowFound> steel = Find(7);
  ASSERT_TRUE(steel);
  EXPECT_EQ(steel->head.line, 5);
  EXPECT_EQ(steel->head.column, 1);
  ASSERT_EQ(steel->points.size(), 3u);
  EXPECT_EQ(steel->points[2].first, 400);
  EXPECT_EQ(steel->points[2].second, 1.1);
  ASSERT_EQ(steel->places.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(steel->places[k].line, static_cast<long>(6 + k));
    EXPECT_EQ(steel->places[k].column, 1);  // the line's start, blanks before the index too
  }
  // Rows beyond the declared count are never looked at, as in a run.
  EXPECT_FALSE(Find(9));
  EXPECT_FALSE(Find(2));
}

TEST(MaterialSheet, FindingFailsWhereARunFails) {
  try {
    Find(7, "2\r\n1,Air,2,linear,\r\n1,0,0\r\n");
    ADD_FAILURE() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "Prop.csv:4:1: expected point line 2 of 2 of material row 1 (material 1), found end "
              "of file");
  }
}

}  // namespace
}  // namespace sheet
