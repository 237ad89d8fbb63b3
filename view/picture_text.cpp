#include "view/picture_text.h"

namespace sheet {
namespace {

// Whether a lead byte and its continuation bytes are UTF-8 that cairo
// draws: the shortest form of a character, so no surrogate, nothing above
// U+10FFFF and none of the noncharacters (U+FDD0 to U+FDEF, and the last two
// of each plane).
bool DrawableSequence(std::string_view sequence) {
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = static_cast<unsigned char>(sequence[0]) & (0x7F >> sequence.size());
  for (std::size_t k = 1; k < sequence.size(); ++k) {
    const auto byte = static_cast<unsigned char>(sequence[k]);
    if ((byte & 0xC0) != 0x80) return false;
    c = c << 6 | (byte & 0x3F);
  }
  return c >= kLeast[sequence.size()] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) &&
         !(c >= 0xFDD0 && c <= 0xFDEF) && (c & 0xFFFE) != 0xFFFE;
}

}  // namespace

std::string DisplayText(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const int length = c < 0x80           ? 1
                       : (c >> 5) == 0x6  ? 2
                       : (c >> 4) == 0xE  ? 3
                       : (c >> 3) == 0x1E ? 4
                                          : 0;
    const bool valid =
        length > 1 && i + length <= bytes.size() && DrawableSequence(bytes.substr(i, length));
    if (valid) {
      text.append(bytes.substr(i, length));
      i += length;
    } else if (c < 0x20 || c == 0x7F) {
      text += ' ';
      ++i;
    } else if (c < 0x80) {
      text += static_cast<char>(c);
      ++i;
    } else {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    }
  }
  return text;
}

std::string LegendLine(const RegionTable& regions, std::int32_t number) {
  std::string line = "region " + std::to_string(number) + ": ";
  const RegionRow* row = regions.RowOf(number);
  if (row == nullptr) return line + KindName(kNoRowKind);
  if (row->kind.empty()) {
    line += "(no kind)";
  } else if (row->kind.size() > kCoilKind.size()) {
    // A text longer than a kind (every kind has four characters) is a name,
    // such as a Gmsh group's: the name, and the kind it makes.
    line += DisplayText(row->name) + " (" + KindName(regions.KindOf(number)) + ")";
  } else {
    line += DisplayText(row->kind);
  }
  line += ", material " + std::to_string(row->first_material);
  if (row->second_material != row->first_material) {
    line += " and " + std::to_string(row->second_material);
  }
  return line;
}

}  // namespace sheet
