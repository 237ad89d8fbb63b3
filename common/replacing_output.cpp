#include "common/replacing_output.h"

#include <unistd.h>

#include <string>

#include "common/fatal_exit.h"
#include "common/file_open.h"

namespace sheet {
namespace {

// "DIR/Model.msh" -> "DIR/Model.msh.1234-0.tmp": the same directory, so that
// the rename stays on one file system, and a name of this process's own, so
// that two runs at once never share a temporary file.
std::string TemporaryName(const std::string& name, int attempt) {
  return name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace

ReplacingOutput::ReplacingOutput(std::string name, Existing existing)
    : name_(std::move(name)), keep_existing_(existing == Existing::kept) {
  for (int attempt = 0;; ++attempt) {
    temporary_name_ = TemporaryName(name_, attempt);
    OpenResult opened = TryCreateNew(temporary_name_.c_str());
    if (opened.fd >= 0) {
      out_.emplace(opened.fd, name_);
      return;
    }
    // A name left by an earlier run that was killed: take the next one.
    if (opened.error == OpenError::exists && attempt < 100) continue;
    FatalExit({name_, 0, 0, "cannot open for writing: " + opened.reason});
  }
}

ReplacingOutput::~ReplacingOutput() {
  if (held_fd_ >= 0) ::close(held_fd_);
  if (committed_) return;
  out_->Discard();
  RemoveFile(temporary_name_.c_str());
}

void ReplacingOutput::Complete() {
  if (completed_) return;
  out_->SyncToDisk();
  out_->Close();
  // The old file must not be in use by another program while it is replaced:
  // hold it as an output is held until it has been renamed over. A file
  // that is kept is never touched.
  if (!keep_existing_) {
    const OpenResult held = TryHoldExisting(name_.c_str());
    if (held.error != OpenError::none && held.error != OpenError::not_found) {
      FatalExit({name_, 0, 0, "cannot open for writing: " + held.reason});
    }
    held_fd_ = held.fd;
  }
  completed_ = true;
}

void ReplacingOutput::Commit() {
  Complete();
  if (keep_existing_) {
    const OpenResult renamed = RenameIfNew(temporary_name_.c_str(), name_.c_str());
    if (renamed.error == OpenError::exists) {
      kept_existing_ = true;
      RemoveFile(temporary_name_.c_str());
    } else if (renamed.error != OpenError::none) {
      FatalExit({name_, 0, 0, "cannot create: " + renamed.reason});
    }
    committed_ = true;
    return;
  }
  const std::string failed = RenameOver(temporary_name_.c_str(), name_.c_str());
  if (held_fd_ >= 0) ::close(held_fd_);
  held_fd_ = -1;
  if (!failed.empty()) FatalExit({name_, 0, 0, "cannot replace: " + failed});
  committed_ = true;
}

}  // namespace sheet
