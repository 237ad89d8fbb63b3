// The usage lines of the programs that refuse unknown options, as the tests
// expect them after a usage error: one copy for every test.
#pragma once

#include <string>

namespace sheet::testing {

inline const std::string kMeshUsage =
    "sheetmesh [-v] [-C DIR] [--scale FACTOR] [-o FILE] [--sheet] MESH.msh";
inline const std::string kSolveUsage =
    "sheetsolve [-v] [-C DIR] [--axisymmetric] [--tolerance X] [--max-iterations N] "
    "[--force-on LIST] [--sweep FILE] [--fields] [--check] [--ignore-times]";
inline const std::string kViewUsage =
    "sheetview [-v] [-C DIR] [--picture FILE] [--no-picture] [--size WIDTHxHEIGHT] [--probe X,Y] "
    "[--line X0,Y0,X1,Y1,N] [--show WHAT] [--window X0,Y0,X1,Y1] [--fit REGIONS] [--range MIN,MAX] "
    "[--lines N] [--arrows N] [--labels]";

}  // namespace sheet::testing
