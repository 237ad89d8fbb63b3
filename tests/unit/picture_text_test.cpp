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

}  // namespace
}  // namespace sheet
