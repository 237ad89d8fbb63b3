// Usage errors, checked alike for every program: the exit status 2, nothing
// on standard output, one line on standard error, "PROGRAM: MESSAGE (usage:
// SYNOPSIS)", and the directory left as it was, every file's name and bytes.
// A table of cases per program, one check.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {

struct UsageCase {
  const char* name = "";  // a parameterised test's case name
  std::vector<std::string> arguments;
  std::string message;  // after "PROGRAM: ", before " (usage: ..."
};

inline void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// The program named `program` (its usage line `synopsis`) run in `dir` with
// the case's arguments.
inline void ExpectUsageError(const TempDir& dir, const std::string& program,
                             const std::string& path, const std::string& synopsis,
                             const UsageCase& c) {
  SCOPED_TRACE(c.message);
  std::map<std::string, std::string> before;
  for (const std::string& name : dir.List()) before[name] = dir.Read(name);
  const RunResult run = RunIn(dir.path(), path, c.arguments);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, program + ": " + c.message + " (usage: " + synopsis + ")\n");
  std::map<std::string, std::string> after;
  for (const std::string& name : dir.List()) after[name] = dir.Read(name);
  EXPECT_EQ(after, before);
}

}  // namespace sheet::testing
