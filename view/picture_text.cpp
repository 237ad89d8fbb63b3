#include "view/picture_text.h"

namespace sheet {

std::string DisplayText(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    int length = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    bool valid = length > 0 && i + length <= bytes.size();
    for (int k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
    }
    if (valid && length > 1) {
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
  line += row->kind.empty() ? std::string("(no kind)") : DisplayText(row->kind);
  line += ", material " + std::to_string(row->first_material);
  if (row->second_material != row->first_material) {
    line += " and " + std::to_string(row->second_material);
  }
  return line;
}

}  // namespace sheet
