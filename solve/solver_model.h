// The solver's model in memory: the mesh, each region's material, magnet and
// coil, and the materials' B-H points, as the solver files give them.
//
// Lengths are in metres. A planar model is taken per metre of depth. An
// axisymmetric model turns about the y axis: x is the radius r (never
// negative) and y the height z.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fem/planar_mesh.h"
#include "formats/file_names.h"

namespace sheet {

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
  std::int32_t number = 0;  // the user's region number; 0 in a model made in memory without one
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
  std::vector<PlanePoint> nodes;       // m
  std::vector<PlaneElement> elements;  // triangles and quadrilaterals, either way round
  std::vector<SolverRegion> regions;
  std::vector<SolverMaterial> materials;
  SolverFileNames files;
};

// The number a message or the summary gives region r: the user's, or r + 1
// where the model has none.
inline std::int64_t RegionNumber(const SolverModel& model, std::size_t r) {
  const std::int32_t number = model.regions[r].number;
  return number != 0 ? std::int64_t{number} : static_cast<std::int64_t>(r) + 1;
}

}  // namespace sheet
