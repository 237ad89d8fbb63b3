// Helpers of the tests on every platform: a fresh temporary directory per
// test and whole-file reads and writes. Running a built program is in
// tests/support/program_run.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sheet::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // fails the test if missing
  bool Exists(const std::string& name) const;
  std::vector<std::string> List() const;  // sorted file names

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// "a\nb\n" -> "a\r\nb\r\n": the line ends the programs write.
std::string Crlf(const std::string& text);

// `text` with the first `from` replaced by `to`; fails the test when `from`
// is not there, so that a fixture that no longer holds it shows.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

}  // namespace sheet::testing
