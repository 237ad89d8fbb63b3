// The solver's model in memory: the mesh, each region's material, magnet and
// coil, and the materials' B-H points, as the solver files give them.
//
// Lengths are in metres. A planar model is taken per metre of depth. An
// axisymmetric model turns about the y axis: x is the radius r (never
// negative) and y the height z.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fem/planar_mesh.h"
#include "formats/boundary_sheet.h"
#include "formats/file_names.h"
#include "formats/machine_sheet.h"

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

// Where a region and a material stand in the sheets beside the solver files,
// when those tell (solve/sheet_places.h); line 0 where not known.
struct RegionInSheets {
  SheetPlace row, magnet, current;  // Ana.csv: the row, its direction, its current
  std::string kind;                 // the row's kind text
};
struct MaterialInSheets {
  SheetPlace head;                 // Prop.csv: the row's head line
  std::vector<SheetPlace> points;  // each point's line
};
struct SheetPlaces {
  std::vector<RegionInSheets> regions;      // per region, or none
  std::vector<MaterialInSheets> materials;  // per material, or none
};

// The files a failure names, as the model was read from them.
struct SolverFileNames {
  std::string nodes = kNodeDataName;
  std::string elements = kElementDataName;
  std::string curves = kBhTableName;
  std::string regions = kPropertyTableName;
};

// The mesh's named boundary curves and the node pairs that Gmsh's periodic
// meshing made (Model.bnd), nodes counted from 0.
struct NamedCurve {
  std::string name;
  std::vector<std::array<std::int32_t, 2>> edges;
};
struct PeriodicCurves {
  // The map from master to slave, x_s = a x_m + t: a11, a12, a21, a22, t1, t2 (t in m).
  std::array<double, 6> map{};
  std::vector<std::array<std::int32_t, 2>> nodes;  // slave, master
};
struct NamedBoundary {
  std::string file;
  std::vector<NamedCurve> curves;
  std::vector<PeriodicCurves> periodic;
};

struct SolverModel {
  bool axisymmetric = false;
  std::vector<PlanePoint> nodes;       // m
  std::vector<PlaneElement> elements;  // triangles and quadrilaterals, either way round
  std::vector<SolverRegion> regions;
  std::vector<SolverMaterial> materials;
  SolverFileNames files;
  // With a boundary sheet, the condition on each named curve; without one
  // the whole outer boundary is held at zero.
  std::optional<BoundarySheet> boundary_sheet;
  NamedBoundary boundary;
  // A machine's moving part, band, magnet patterns and windings (Machine.csv).
  std::optional<MachineSheet> machine;
  SheetPlaces sheets;
};

inline const RegionInSheets& RegionPlaces(const SolverModel& model, std::size_t r) {
  static const RegionInSheets kUnknown;
  return r < model.sheets.regions.size() ? model.sheets.regions[r] : kUnknown;
}
inline const MaterialInSheets& MaterialPlaces(const SolverModel& model, std::size_t m) {
  static const MaterialInSheets kUnknown;
  return m < model.sheets.materials.size() ? model.sheets.materials[m] : kUnknown;
}

// The number a message or the summary gives region r: the user's, or r + 1
// where the model has none.
inline std::int64_t RegionNumber(const SolverModel& model, std::size_t r) {
  const std::int32_t number = model.regions[r].number;
  return number != 0 ? std::int64_t{number} : static_cast<std::int64_t>(r) + 1;
}

// The index of the region the user numbers `number`; -1 when none has it.
inline std::int64_t RegionIndex(const SolverModel& model, std::int64_t number) {
  for (std::size_t r = 0; r < model.regions.size(); ++r) {
    if (RegionNumber(model, r) == number) return static_cast<std::int64_t>(r);
  }
  return -1;
}

}  // namespace sheet
