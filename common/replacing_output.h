// ReplacingOutput: an output that takes the place of its file only when it is
// complete. It is written under a temporary name in the same directory and
// renamed over the file by Commit(); a run that fails before, at any point,
// leaves the old file as it was and removes the temporary one.
//
// The file being replaced follows the sharing rules of every output: while
// another program holds it open, Commit() fails ("cannot open for writing:
// in use by another program") and the file is left alone. Failures name the
// file's own name, never the temporary one.
//
// An output made with Existing::kept only ever creates its file: when a file
// of that name is there by the time of Commit(), whatever it is and whoever
// holds it, the commit leaves it as it was, removes the temporary file and
// says so (kept_existing()).
#pragma once

#include <optional>
#include <string>

#include "common/output_file.h"

namespace sheet {

class ReplacingOutput {
 public:
  enum class Existing { replaced, kept };

  // Creates the temporary file next to `name`; FatalExit when it cannot.
  explicit ReplacingOutput(std::string name, Existing existing = Existing::replaced);
  ~ReplacingOutput();
  ReplacingOutput(const ReplacingOutput&) = delete;
  ReplacingOutput& operator=(const ReplacingOutput&) = delete;

  OutputFile& out() { return *out_; }
  const std::string& name() const { return name_; }
  const std::string& temporary_name() const { return temporary_name_; }

  // Writes out the rest, waits for the disk and renames the file into place;
  // FatalExit (and the temporary file removed) when any step fails.
  void Commit();
  // Commit() in two steps, so that a run with several outputs replaces none
  // of them unless all can be replaced: Complete() writes out the rest, waits
  // for the disk and holds the old file (which must not be in use); Commit()
  // then only renames.
  void Complete();
  // With Existing::kept: whether Commit() found the name taken and left the
  // file there as it was.
  bool kept_existing() const { return kept_existing_; }

 private:
  std::string name_;
  std::string temporary_name_;
  std::optional<OutputFile> out_;
  int held_fd_ = -1;  // the old file, held from Complete() to the rename
  bool keep_existing_ = false;
  bool kept_existing_ = false;
  bool completed_ = false;
  bool committed_ = false;
};

}  // namespace sheet
