// The example sheets as README.md shows them. Each is the fenced block right
// after a line "<!-- Ana.csv -->" or "<!-- Prop.csv -->", the sheet's text
// and nothing else (the notes on it stand outside the block). Given CR LF line
// ends, as a spreadsheet saves them, the blocks must be the example's files,
// and sheetprep must make the expected outputs of them: so the text the
// README explains stays the real example.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/example_model.h"
#include "tests/support/program_files.h"
#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {
namespace {

// The README's lines, without their line ends (LF or CR LF).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return lines;
}

bool IsFence(std::string_view line) { return line.starts_with("```"); }

// The sheet shown for `name`, each line ended by CR LF; nothing when the
// README does not show it, under exactly one marker, as a whole fenced block.
std::optional<std::string> ShownSheet(const std::vector<std::string>& readme,
                                      const std::string& name) {
  const std::string marker = "<!-- " + name + " -->";
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < readme.size(); ++i) {
    if (readme[i] != marker) continue;
    if (found) {
      ADD_FAILURE() << "README.md marks " << name << " twice";
      return std::nullopt;
    }
    found = i;
  }
  if (!found || *found + 1 >= readme.size() || !IsFence(readme[*found + 1])) {
    ADD_FAILURE() << "README.md has no fenced block right after " << marker;
    return std::nullopt;
  }
  std::string sheet;
  for (std::size_t i = *found + 2; i < readme.size(); ++i) {
    if (IsFence(readme[i])) return sheet;
    sheet += readme[i] + "\r\n";
  }
  ADD_FAILURE() << "the block after " << marker << " in README.md is not closed";
  return std::nullopt;
}

const std::vector<std::string> kSheetNames = {kAnalysisSheetName, kMaterialSheetName};

TEST(ReadmeExample, ShowsTheExampleSheetsWhole) {
  const std::vector<std::string> readme = Lines(ReadFile(README_PATH));
  for (const auto& name : kSheetNames) {
    const std::optional<std::string> shown = ShownSheet(readme, name);
    ASSERT_TRUE(shown) << name;
    EXPECT_TRUE(*shown == ModelInput(name))
        << name << " in README.md is not examples/model/" << name;
  }
}

TEST(ReadmeExample, SheetprepMakesTheExpectedFilesOfTheShownSheets) {
  const std::vector<std::string> readme = Lines(ReadFile(README_PATH));
  TempDir dir;
  for (const auto& name : kSheetNames) {
    const std::optional<std::string> shown = ShownSheet(readme, name);
    ASSERT_TRUE(shown) << name;
    dir.Write(name, *shown);
  }
  dir.Write(kMeshFileName, ModelInput(kMeshFileName));
  const RunResult prep = RunIn(dir.path(), SHEETPREP_PATH, {"-v"});
  ASSERT_EQ(prep.exit_status, 0) << prep.standard_error;
  for (const auto& name : kPrepOutputs) {
    EXPECT_TRUE(dir.Read(name) == ExpectedOutput(name)) << name << " differs";
  }
}

}  // namespace
}  // namespace sheet::testing
