// Model.bnd, the named boundary curves and periodic node pairs of a mesh,
// which sheetmesh writes beside Model.msh (the same name with ".bnd") when
// the Gmsh mesh has physical curves or periodic curves. Text, CR LF line
// ends, fields separated by commas:
//
//   Boundary curves of device.msh     the Gmsh mesh's file name after the words
//   Curves,2                          the number of curves
//   1,4,outer                         a curve: its tag, its edge count, its name
//   1,2                               an edge: from node, to node
//   ...                               (the curve's other edges, then the next curve)
//   Periodic,1                        the number of periodic pairs of curves
//   5,3,4,0,-1,1,0,0,0                a pair: node pair count, slave curve, master
//                                     curve, a11,a12,a21,a22,t1,t2
//   12,4                              a node pair: slave node, master node
//   ...
//   End
//
// Curves come in increasing tag order, each under a name of its own: not
// empty, without ',', ';', '"' or control characters, without blanks at its
// ends. An edge is a side of exactly one element of Model.msh, from node to
// node so that the element lies on its left. Node numbers are Model.msh's,
// positions from 1. A periodic pair ties curve entities of the Gmsh mesh by
// the map from master to slave, (x_s, y_s) = A (x_m, y_m) + t; the
// translation t and all coordinates are in millimetres. A node pair ties a
// slave node to the master node the map takes onto it; a slave node may
// appear in two pairs (a corner of two periodic pairs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sheet {

struct CurveEdge {
  std::uint32_t from = 0;  // Model.msh's node numbers, from 1
  std::uint32_t to = 0;
};

struct BoundaryCurve {
  std::int64_t tag = 0;  // the physical curve's tag
  std::string name;
  std::vector<CurveEdge> edges;
};

// (x_s, y_s) = (a11 x_m + a12 y_m + t1, a21 x_m + a22 y_m + t2), in mm.
struct PeriodicMap {
  double a11 = 1.0;
  double a12 = 0.0;
  double a21 = 0.0;
  double a22 = 1.0;
  double t1 = 0.0;
  double t2 = 0.0;
};

struct PeriodicNodePair {
  std::uint32_t slave = 0;  // Model.msh's node numbers, from 1
  std::uint32_t master = 0;
};

struct PeriodicCurvePair {
  std::int64_t slave_curve = 0;  // the Gmsh curve entities' tags
  std::int64_t master_curve = 0;
  PeriodicMap map;
  std::vector<PeriodicNodePair> nodes;
};

struct ModelBoundary {
  std::string source;  // the Gmsh mesh's file name, as line 1 gives it
  std::vector<BoundaryCurve> curves;
  std::vector<PeriodicCurvePair> periodic;
};

// The words that begin line 1.
inline constexpr const char* kBoundaryTitleStart = "Boundary curves of ";

}  // namespace sheet
