/*
 * Builds the starting Ana.csv text in memory and writes it once. The text holds the title, the
 * two-dimensional keyword, the row count, one region row per number from 1 to the highest region,
 * and one coil entry per coil row. KindText gives each row its kind: it checks whether the region
 * is used, then whether regions are plain surfaces, then passes the group name through
 * SheetFieldText and GuessRegionKind.
 */
#include "mesh/starting_sheet.h"

#include <vector>

#include "common/fatal_exit.h"
#include "formats/analysis_sheet.h"

namespace sheet {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The words of `name`, in small letters.
std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  char before = ' ';
  for (const char c : name) {
    if (IsLetter(c)) {
      // A word begins at a letter after a non-letter, or at a capital after a small letter.
      // "LeftCoil" gives left and coil, while "PMAG" and "HTMLCoil" each stay one word, pmag and
      // htmlcoil.
      if (!IsLetter(before) || (IsSmall(before) && IsCapital(c))) words.emplace_back();
      words.back() += IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
    }
    before = c;
  }
  return words;
}

bool AnyWordBegins(const std::vector<std::string>& words, std::string_view start,
                   std::string_view but_not = {}) {
  for (const std::string& word : words) {
    // `but_not` excludes words such as "magnetic" that begin with `start` and also with the longer
    // prefix; an empty `but_not` excludes nothing.
    if (word.starts_with(start) && (but_not.empty() || !word.starts_with(but_not))) return true;
  }
  return false;
}

// `line` cut to `most` bytes without splitting a UTF-8 character.
std::string CutWhole(std::string line, std::size_t most) {
  if (line.size() <= most) return line;
  // line[cut] is the first byte dropped; when it is a continuation byte, the whole character it
  // belongs to is dropped too.
  std::size_t cut = most;
  // Back to the first byte of a character (continuation bytes are 10xxxxxx).
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  line.resize(cut);
  // The cut can leave a trailing blank, which this call trims.
  return SheetFieldText(line);
}

// The kind text of region row `region`.
std::string KindText(const ConversionReport& report, std::int64_t region) {
  const std::string number = std::to_string(region);
  // Checked first, so an unused number never takes a name.
  if (!report.regions.contains(region)) return "unused";
  if (report.regions_are_surfaces) return "surface " + number;
  const auto found = report.names.find(region);
  // The name is made field-safe before the guess, so the guess and the written kind see the same
  // text.
  const std::string name = found == report.names.end() ? "" : SheetFieldText(found->second);
  const std::string_view kind = GuessRegionKind(name);
  if (!kind.empty()) return std::string(kind);
  return name.empty() ? "region " + number : name;
}

}  // namespace

std::string_view GuessRegionKind(std::string_view name) {
  const std::vector<std::string> words = Words(name);
  if (AnyWordBegins(words, "coil") || AnyWordBegins(words, "winding")) return kCoilKind;
  if (AnyWordBegins(words, "magnet", "magneti") || AnyWordBegins(words, "pm")) return kMagnetKind;
  return {};
}

std::string SheetFieldText(std::string_view text) {
  std::string field;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unsafe = c == ',' || c == ';' || c == '"' || byte < 0x20 || byte == 0x7F;
    field += unsafe ? ' ' : c;
  }
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // For example, "  a,b\t" becomes "  a b " and then "a b".
  return field.substr(first, field.find_last_not_of(' ') + 1 - first);
}

StartingSheetCounts WriteStartingSheet(OutputFile& out, const ConversionReport& report,
                                       const std::string& title, const std::string& mesh_name) {
  StartingSheetCounts counts;
  // `regions` is ordered by number, so its last key is the highest region; an empty map gives zero
  // rows.
  counts.rows = report.regions.empty() ? 0 : report.regions.rbegin()->first;
  if (counts.rows > kMostStartingRows) {
    FatalExit({mesh_name, 0, 0,
               "--sheet: the region numbers go up to " + std::to_string(counts.rows) +
                   ", and Ana.csv takes its rows by position: a starting Ana.csv would need " +
                   std::to_string(counts.rows) + " region rows, more than " +
                   std::to_string(kMostStartingRows) +
                   "; give the physical surface groups the tags 1, 2, ..."});
  }
  std::string text = CutWhole(SheetFieldText(title), kLongestStartingTitle) + "\r\n" +
                     std::string(kTwoDimensionalKeyword) + "\r\n" + std::to_string(counts.rows) +
                     "\r\n";
  for (std::int64_t region = 1; region <= counts.rows; ++region) {
    const std::string number = std::to_string(region);
    const std::string kind = KindText(report, region);
    // Region number and kind, then the number twice, as the material in both columns.
    text += number + "," + kind + "," + number + "," + number;
    if (kind == kMagnetKind) {
      text += ",0,1,0";
      ++counts.magnets;
    }
    if (kind == kCoilKind) ++counts.coils;
    text += "\r\n";
  }
  text += std::to_string(counts.coils) + "\r\n";
  // Coil entries are numbered from 1 to the coil count.
  for (std::int64_t coil = 1; coil <= counts.coils; ++coil) {
    text += std::to_string(coil) + ",1,0\r\n";
  }
  out.Write(text);
  return counts;
}

}  // namespace sheet
