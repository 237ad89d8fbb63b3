// Which kinds of region a kind text looks meant as: the near misses that the
// model check warns of, and the texts it must leave alone.
#include <gtest/gtest.h>

#include <string_view>

#include "prep/model_check.h"

namespace sheet {
namespace {

struct KindCase {
  std::string_view kind;
  std::string_view meant;  // empty: no warning
};

TEST(ModelCheck, IntendedKindNamesTheKindANearMissLooksMeantAs) {
  const KindCase cases[] = {
      {"coil", "COIL"}, {"Pmag", "PMAG"}, {"hyst", "HYST"},  // another case
      {"COIK", "COIL"}, {"PMAC", "PMAG"}, {"HYSR", "HYST"},  // one letter changed
      {"CIOL", "COIL"}, {"OCIL", "COIL"}, {"PMGA", "PMAG"},  // neighbours swapped
      {"cIOl", "COIL"},                                      // swapped, another case
      {"COIL", ""},     {"PMAG", ""},     {"HYST", ""},      // kinds with a meaning
      {"AIR", ""},      {"IRON", ""},     {"CORE", ""},      // ordinary kinds
      {"", ""},         {"COILS", ""},    {"COI", ""},       // other lengths
      {"CLIO", ""},                                          // a swap of letters apart
  };
  for (const KindCase& c : cases) EXPECT_EQ(IntendedKind(c.kind), c.meant) << c.kind;
}

}  // namespace
}  // namespace sheet
