// Reading the solver's input files back (their layouts: formats/solver_files.h),
// as sheetsolve does: each record is read as the numbers it holds, in order,
// and each file must follow its layout to its closing record. A file that
// does not fails with its place and what was expected there ("t-node-data.txt:
// 12:1: expected the position of node 12, found \"x\"").
//
// Only what a solve needs is kept: the dimension flag, the node positions,
// the elements, the materials' B-H points, the regions' material, magnet and
// coil values, the fixed node, and the control file's counts, which must
// agree with the node and element files. The fixed files (ch-curr, g-belm,
// g-celm, t-lcs) carry nothing for a solve and are not read.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/file_names.h"

namespace sheet {

// The files read, in the order they are read.
inline constexpr std::array<const char*, 7> kSolverReadNames = {
    kDimensionDataName, kControlDataName,   kNodeDataName,  kElementDataName,
    kBhTableName,       kPropertyTableName, kFixedPointName};

struct SolverInputNode {
  double x = 0.0;  // metres
  double y = 0.0;
};

struct SolverInputElement {
  std::int32_t type = 0;                 // 203 or 204
  std::int32_t region = 0;               // the region group of t-prop-data.txt, from 1
  std::int32_t nodes[4] = {0, 0, 0, 0};  // node positions, from 1, as written
  int node_count = 3;
};

struct SolverInputPoint {
  double h = 0.0;  // A/m
  double b = 0.0;  // T; a magnet's in 1e-4 T
};

struct SolverInputMaterial {
  std::int32_t number = 0;
  bool magnet = false;
  std::vector<SolverInputPoint> points;
};

struct SolverInputRegion {
  std::int32_t material = 0;
  std::int32_t magnet_axis = 0;
  double magnet_d1 = 0.0;
  double magnet_d2 = 0.0;
  double remanence = 0.0;  // T
  double current = 0.0;    // ampere-turns
};

struct SolverInput {
  std::int32_t dimension_flag = 0;  // 0: two-dimensional
  std::vector<SolverInputNode> nodes;
  std::vector<SolverInputElement> elements;
  std::vector<SolverInputMaterial> materials;
  std::vector<SolverInputRegion> regions;
  std::int64_t fixed_node = 0;  // 0: none named
};

// Reads the files of the working directory; FatalExit on the first that
// cannot be opened or does not follow its layout.
SolverInput ReadSolverInput();

}  // namespace sheet
