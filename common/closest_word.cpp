/*
 * Finds the candidate word nearest to a given word by an edit distance that ignores letter case
 * and counts a swap of neighbouring letters as one edit. A match is accepted only within a third
 * of the word's length in edits.
 */
#include "common/closest_word.h"

#include <algorithm>
#include <vector>

namespace sheet {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows of the table.
  const std::size_t n = b.size();
  // before holds the row for i - 2 (needed by the swap case), last the row for i - 1, and row the
  // one being filled. After the two swaps, last is the finished row, so an empty a returns n.
  std::vector<std::size_t> before(n + 1), last(n + 1), row(n + 1);
  for (std::size_t j = 0; j <= n; ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= n; ++j) {
      const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1])) {
        // A swap of neighbours costs one: "ab" to "ba" gives 1 rather than 2 substitutions.
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[n];
}

std::string ClosestWord(std::string_view word, std::span<const std::string_view> words) {
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  std::string_view best;
  // Starting one above the limit admits only candidates within it, and the strict comparison keeps
  // the first of equals. For a 7-letter word the limit is 2; with no candidate that close, best
  // stays empty and so does the result.
  std::size_t best_distance = allowed + 1;
  for (const std::string_view candidate : words) {
    const std::size_t distance = EditDistance(word, candidate);
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return std::string(best);
}

}  // namespace sheet
