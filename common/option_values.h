// The values of options, read whole: comma-separated parts and the numbers in
// them. Each parse takes the whole text or fails; none throws.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sheet {

// The comma-separated parts of a value, empty parts kept ("2,,5" has three).
std::vector<std::string_view> CommaParts(std::string_view text);

// A finite real in std::from_chars' form: no leading '+', no blanks, neither
// "inf" nor "nan".
bool ParseFiniteReal(std::string_view text, double& value);

// A whole number of decimal digits, no sign, that fits 32 bits.
bool ParseWholeNumber(std::string_view text, std::int32_t& value);

}  // namespace sheet
