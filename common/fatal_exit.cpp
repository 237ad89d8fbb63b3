/*
 * Formats failures as "file:line:column: message", wraps them in the exception that FatalExit
 * throws, and words errno values in lower case.
 */
#include "common/fatal_exit.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

namespace sheet {

std::string DescribeFailure(const FailureReason& reason) {
  std::string text = reason.file;
  // Line and column are written together, only when the line is known, so "Ana.csv: cannot open
  // ..." carries neither.
  if (reason.line > 0) {
    text += ':';
    text += std::to_string(reason.line);
    text += ':';
    text += std::to_string(reason.column);
  }
  // With no file and no position, the text is the bare message, without a leading ": ".
  if (!text.empty()) text += ": ";
  text += reason.message;
  return text;
}

// text_ is built from reason_ because reason has been moved from; reason_ is declared first, so it
// is already set.
RunFailure::RunFailure(FailureReason reason)
    : reason_(std::move(reason)), text_(DescribeFailure(reason_)) {}

void FatalExit(FailureReason reason) { throw RunFailure(std::move(reason)); }

std::string ErrorText(int error) {
  // The common reasons in one wording on every platform (the C runtimes of
  // Windows word some of them otherwise); the rest as the system has them.
  switch (error) {
    case ENOENT:
      return "no such file or directory";
    case EACCES:
      return "permission denied";
    case EPERM:
      return "operation not permitted";
    case EISDIR:
      return "is a directory";
    case ENOTDIR:
      return "not a directory";
    case ENOSPC:
      return "no space left on device";
    case EFBIG:
      return "file too large";
    case EPIPE:
      return "broken pipe";
    case ENXIO:
      return "no such device or address";
    case EEXIST:
      return "file exists";
    case EROFS:
      return "read-only file system";
    case EIO:
      return "input/output error";
    case EMFILE:
      return "too many open files";
    case ENAMETOOLONG:
      return "file name too long";
    case EINVAL:
      return "invalid argument";
    default:
      break;
  }
  // The first letter is lowered so the text reads on after a colon; an empty text is left as it
  // is.
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace sheet
