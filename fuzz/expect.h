// The checks a fuzz target makes of what the code under test did. A check
// that does not hold is a finding: the target names itself and what did not
// hold, and aborts, which libFuzzer reports as a crash with the input saved.
#pragma once

#include <cerrno>  // program_invocation_short_name: the target's name
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/fatal_exit.h"

namespace sheet::fuzz {

[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::abort();
}

inline void Expect(bool holds, const char* what) {
  if (holds) [[likely]]
    return;
  Finding(what);
}

// The same, where what did not hold is worth describing with the values
// involved: `describe` builds the text, and only when the check fails.
template <typename Describe>
requires std::invocable<const Describe&>
void Expect(bool holds, const Describe& describe) {
  if (holds) [[likely]]
    return;
  const std::string what = describe();
  Finding(what.c_str());
}

// Runs a stage or program of the code under test: the failure it ended with,
// or nothing when it succeeded, for the checks of what a failure names.
template <typename Stage>
std::optional<FailureReason> FailureOf(const Stage& stage) {
  try {
    stage();
  } catch (const RunFailure& failure) {
    return failure.reason();
  }
  return std::nullopt;
}

}  // namespace sheet::fuzz
