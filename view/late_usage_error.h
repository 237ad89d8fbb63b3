// A usage error that only the input files show (a --window that holds no
// element, a --sweep-point beyond the sweep's points): exit status 2, its
// message always printed, as any usage error.
#pragma once

#include <stdexcept>

namespace sheet {

class LateUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sheet
