// A point of a machine's sweep as sheetview shows it (--sweep-point K,
// --series): its angle from the sweep's results table Model_sweep.csv, its
// result files from Model_sweep/NNNN/ (NNNN = 0001, 0002, ..., as sheetsolve
// --sweep TABLE --fields writes them), and the mesh of the working directory
// with the moving part turned by the angle (view/mesh_motion.h). The result
// files hold the moving part's element centroids and B already turned to the
// point; its node potentials are the nodes' values wherever they are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "view/mesh_motion.h"

namespace sheet {

// The rotor's angle at each point of the sweep, in degrees (0 throughout
// for a table without an angle column); FatalExit where Model_sweep.csv
// is missing or does not read.
struct SweepAngles {
  std::vector<double> angles;  // point k + 1 at [k]
  bool varies = false;
};
SweepAngles ReadSweepAngles();

// A LateUsageError where the sweep has no point `number`.
void RequireSweepPointInRange(std::size_t number, const SweepAngles& sweep);

// "Model_sweep/0003/".
std::string SweepPointFolder(std::size_t number);

// FatalExit, saying how to write it, where the point's folder is missing.
void RequireSweepPointFolder(std::size_t number);

// The moving part and the band of Machine.csv (nothing moves without it),
// at the angle 0.
MeshMotion PlanSweepMotion();

// What a run of sheetview is told of the point it shows.
struct SweepPointView {
  std::size_t number = 0;
  double angle = 0.0;  // degrees
  std::string folder;  // SweepPointFolder(number)
  const MeshMotion* motion = nullptr;
};

}  // namespace sheet
