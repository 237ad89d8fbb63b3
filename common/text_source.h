// TextSource: a text input that a stage opens itself, from its start, as
// often as it needs it: Prop.csv, opened anew for every material. Either the
// file of that name in the working directory or bytes in memory (tests,
// fuzzing), which must outlive the source.
#pragma once

#include <optional>
#include <string_view>

#include "common/file_open.h"
#include "common/text_reader.h"

namespace sheet {

class TextSource {
 public:
  static TextSource File(const char* name) { return TextSource(name, std::nullopt); }
  static TextSource Memory(const char* name, std::string_view bytes) {
    return TextSource(name, bytes);
  }

  const char* name() const { return name_; }

  // A reader at the start of the input. A file that cannot be opened ends
  // the run (FatalExit).
  TextReader Open() const {
    if (bytes_) return TextReader(*bytes_, name_);
    return TextReader(OpenInput(name_), name_);
  }

 private:
  TextSource(const char* name, std::optional<std::string_view> bytes)
      : name_(name), bytes_(bytes) {}

  const char* name_;
  std::optional<std::string_view> bytes_;
};

}  // namespace sheet
