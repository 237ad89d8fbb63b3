// OutputTarget: an output that a stage opens itself once it gets to it:
// t-felm-data.txt, which is opened only after the node block has been read,
// so that a failure there leaves it as it was. Either the file of that name in
// the working directory, created or emptied at that moment, or a string in
// memory that the output appends to (tests, fuzzing).
#pragma once

#include <string>

#include "common/file_open.h"
#include "common/output_file.h"

namespace sheet {

class OutputTarget {
 public:
  static OutputTarget File(const char* name) { return OutputTarget(name, nullptr); }
  static OutputTarget Memory(const char* name, std::string* text) {
    return OutputTarget(name, text);
  }
  static OutputTarget Discarded(const char* name) { return OutputTarget(name, nullptr, true); }

  const char* name() const { return name_; }

  // The output, open. A file that cannot be opened ends the run (FatalExit).
  OutputFile Open() const {
    if (discard_) return OutputFile(OutputFile::Discarded{}, name_);
    if (text_ != nullptr) return OutputFile(text_, name_);
    return OutputFile(OpenOutput(name_), name_);
  }

 private:
  OutputTarget(const char* name, std::string* text, bool discard = false)
      : name_(name), text_(text), discard_(discard) {}

  const char* name_;
  std::string* text_;
  bool discard_;
};

}  // namespace sheet
