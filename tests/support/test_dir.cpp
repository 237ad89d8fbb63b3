/*
 * Gives each test its own new directory under the system's temporary directory, deleted with its
 * contents when the TempDir is destroyed, and reads and writes whole files inside it by name.
 * Paths are held as UTF-8 strings and are turned into filesystem paths only at each call, through
 * the two helpers below.
 */
#include "tests/support/test_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace sheet::testing {

namespace fs = std::filesystem;

namespace {

// Names are UTF-8 on every platform; on Windows a std::string would be
// taken in the ANSI code page.
fs::path Utf8Path(const std::string& name) {
  // Each byte becomes one char8_t, so the name reaches the filesystem unconverted.
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8Name(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

TempDir::TempDir() {
  // A new directory of a random name: creating it fails when the name is
  // taken, so that two tests never share one.
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path parent = fs::temp_directory_path();
  // Errors are ignored, so a taken name or any other failure just moves on to a new random name,
  // up to 100 in all.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "sheet-test-" << std::hex << random();
    std::error_code error;
    if (fs::create_directory(parent / name.str(), error)) {
      path_ = Utf8Name(parent / name.str());
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TempDir::~TempDir() {
  // A moved-from TempDir has an empty path and removes nothing.
  if (path_.empty()) return;
  std::error_code error;
  // Make everything removable again (tests make files read-only).
  for (auto& entry : fs::recursive_directory_iterator(Utf8Path(path_), error)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::remove_all(Utf8Path(path_), error);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  WriteFile(*this / name, bytes);
}

std::string TempDir::Read(const std::string& name) const {
  EXPECT_TRUE(Exists(name)) << name << " is missing";
  return ReadFile(*this / name);
}

bool TempDir::Exists(const std::string& name) const {
  std::error_code error;
  // symlink_status looks at the entry itself, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(Utf8Path(*this / name), error));
}

std::vector<std::string> TempDir::List() const {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(Utf8Path(path_))) {
    names.push_back(Utf8Name(entry.path().filename()));
  }
  // Directory order is unspecified, hence the sort.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Every LF gets a CR, even one that already follows a CR: "a\r\n" becomes "a\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "\"" << from << "\" is not in the text";
  // A missing `from` fails the test and returns the text unchanged.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace sheet::testing
