#include "common/file_open.h"

#include <cerrno>

#include "common/fatal_exit.h"

namespace sheet {

OpenResult OpenFailed(int error) {
  OpenResult result;
  result.error = error == ENOENT   ? OpenError::not_found
                 : error == EEXIST ? OpenError::exists
                                   : OpenError::other;
  result.reason = ErrorText(error);
  return result;
}

OpenResult OpenInUse() {
  OpenResult result;
  result.error = OpenError::in_use;
  result.reason = "in use by another program";
  return result;
}

int OpenInput(const char* name) {
  OpenResult result = TryOpenInput(name);
  if (result.fd < 0) FatalExit({name, 0, 0, "cannot open for reading: " + result.reason});
  return result.fd;
}

int OpenOutput(const char* name) {
  OpenResult result = TryOpenOutput(name);
  if (result.fd < 0) FatalExit({name, 0, 0, "cannot open for writing: " + result.reason});
  return result.fd;
}

}  // namespace sheet
