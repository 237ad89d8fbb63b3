// Runs of the programs made up from a seed, for holding two builds of the
// programs against each other (tests/program/windows_linux_test.cpp): the
// files of a run's directory, its arguments, and how they were made. The
// inputs start from the example model, meshes of many sizes (make_mesh),
// results made from generated descriptions (make_results) and the real Gmsh
// fixtures; numbers are swapped for awkward ones (-0, subnormals, the largest
// double, rounding ties, long digit strings, malformed numbers), and about
// half the cases are damaged on purpose (cut short, bytes deleted, inserted
// or replaced, lines doubled or dropped, line ends changed), so that failures
// and their messages are compared too. For program tests only: it runs the
// tools of TOOLS_DIR.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sheet::testing {

enum class GeneratedProgram { sheetprep, sheetpost, sheetmesh, sheetview };

struct GeneratedCase {
  std::string program;  // the program's path
  std::vector<std::string> arguments;
  std::map<std::string, std::string> files;  // the directory's files, by name
  std::string made;                          // how the case was made
};

// Case `index` of `program` under `seed`: the same case every time.
GeneratedCase GenerateCase(GeneratedProgram program, std::uint64_t seed, int index);

}  // namespace sheet::testing
