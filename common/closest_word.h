// The closest of some words to a word a user wrote, for a message that
// suggests what was meant ("did you mean \"anti-periodic\"?"): the fewest
// single-character insertions, deletions, substitutions and swaps of
// neighbours, capitals not counting.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace sheet {

// The edits that turn `a` into `b`, letters compared without their case.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The closest of `words` to `word` when it is near enough to be a slip (at
// most a third of its length in edits, and at least one), else empty. The
// first of equally close words wins.
std::string ClosestWord(std::string_view word, std::span<const std::string_view> words);

}  // namespace sheet
