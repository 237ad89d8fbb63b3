// The solver's model in memory, what a solve is asked to do, and what it
// gives back.
//
// Lengths are in metres. A planar model is taken per metre of depth, its
// unknown the vector potential A_z. An axisymmetric model turns about the y
// axis: x is the radius r (never negative) and y the height z; its unknown is
// A_phi, and the potential it gives back is the flux function 2 pi r A_phi,
// whose contours are flux lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_names.h"

namespace sheet {

struct SolverNode {
  double x = 0, y = 0;  // metres (x is the radius in an axisymmetric model)
};

// A triangle (3) or a quadrilateral (4), its nodes going either way round.
struct SolverElement {
  int node_count = 3;
  std::int32_t nodes[4] = {0, 0, 0, 0};  // 0-based indices into the nodes
  std::int32_t region = 0;               // 0-based index into the regions
};

// H in A/m, B in T; a magnet's B in 1e-4 T.
struct BhPoint {
  double h = 0, b = 0;
};

struct SolverMaterial {
  std::int32_t number = 0;  // the user's material number, for messages
  bool magnet = false;
  std::vector<BhPoint> points;
};

struct SolverRegion {
  std::int32_t material = -1;  // index into the materials; -1: none
  // The direction of a magnet's remanence (any length but zero) and its
  // size in tesla.
  double magnet_d1 = 0, magnet_d2 = 0, remanence = 0;
  double current = 0;       // ampere-turns through the region, along +z or +phi
  std::int32_t number = 0;  // the user's region number, for messages; 0: its index + 1
};

// The files a failure names, as the model was read from them.
struct SolverFileNames {
  std::string nodes = kNodeDataName;
  std::string elements = kElementDataName;
  std::string curves = kBhTableName;
  std::string regions = kPropertyTableName;
};

struct SolverModel {
  bool axisymmetric = false;
  std::vector<SolverNode> nodes;
  std::vector<SolverElement> elements;
  std::vector<SolverRegion> regions;
  std::vector<SolverMaterial> materials;
  SolverFileNames files;
};

// The sparse factorisation a solve uses: the one the build chose (CHOLMOD
// when it was found, else Eigen's), or either one by name where it is built.
enum class SparseBackend { configured, cholmod, eigen };

// The order in which it eliminates the unknowns: nested dissection by the
// nodes' coordinates (solve/nested_dissection.h), or the factorisation's own
// (CHOLMOD's METIS where CHOLMOD has it, else AMD; Eigen's AMD).
enum class SparseOrdering { coordinates, factorisation };

struct SolveOptions {
  double tolerance = 1e-8;  // on the residual relative to the sources' load
  int max_iterations = 50;  // Newton steps
  bool verbose = false;
  // With verbose, each Newton step's line ("step 3: residual 2.1e-04, largest
  // |B| 1.93 T") goes here; standard output when empty.
  std::function<void(std::string_view)> report;
  SparseBackend backend = SparseBackend::configured;
  SparseOrdering ordering = SparseOrdering::coordinates;
};

struct SolveResult {
  // Per node: planar A_z (Wb/m); axisymmetric 2 pi r A_phi (Wb).
  std::vector<double> potential;
  // Per element, B at its centroid (T): (Bx, By), or (Br, Bz).
  std::vector<std::array<double, 2>> element_b;
  std::vector<std::array<double, 2>> centroid;  // m
  // m^3: the area times 1 m (planar) or 2 pi r_centroid times the area.
  std::vector<double> volume;
  int newton_steps = 0;
  double relative_residual = 0;  // after the last step
  double stored_energy = 0;      // J (per metre of depth in a planar model)
};

SolveResult SolveMagnetostatics(const SolverModel& model, const SolveOptions& options);

}  // namespace sheet
