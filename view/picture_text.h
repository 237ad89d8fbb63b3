// The picture's texts that come from the user's files: the title of Ana.csv
// and the kinds of its region rows, in a legend line per region.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/region_kinds.h"

namespace sheet {

// Text as cairo needs it, UTF-8 of characters only: such UTF-8 sequences
// kept, any other byte read as Latin-1 (so a sequence in an overlong form, of
// a surrogate or of a noncharacter as its bytes), control characters as
// blanks.
std::string DisplayText(std::string_view bytes);

// "region 3: COIL, material 3", "... material 4 and 5" when the region's two
// materials differ; "(no kind)" for an empty kind; a kind text longer than a
// kind (four characters; its first 64 are kept) is the region's name,
// followed by the kind it makes: "region 2: left pole (ordinary), material
// 2", "region 5: STEEL (ordinary), ..."; "region 9: no row in Ana.csv"
// without its row.
std::string LegendLine(const RegionTable& regions, std::int32_t number);

}  // namespace sheet
