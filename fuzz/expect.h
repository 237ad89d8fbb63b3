// The checks a fuzz target makes of what the code under test did. A check
// that does not hold is a finding: the target names itself and what did not
// hold, and aborts, which libFuzzer reports as a crash with the input saved.
#pragma once

#include <cerrno>  // program_invocation_short_name: the target's name
#include <cstdio>
#include <cstdlib>

namespace sheet::fuzz {

inline void Expect(bool holds, const char* what) {
  if (holds) [[likely]]
    return;
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::abort();
}

}  // namespace sheet::fuzz
