// GmshConversion: a Gmsh mesh turned into Model.msh, in two passes over the
// Gmsh file, so that memory grows with the nodes only and never with the
// elements.
//
// Check(), the first pass, reads the whole file: the nodes into a table by
// tag, then every element once, checking types, node references and regions
// and marking the nodes that the triangles and quadrilaterals use, and (MSH
// 4.1) that no surface was left out of the physical groups. It then
// checks that those nodes lie in the plane z = 0 and numbers them 1..N in
// increasing tag order; the elements are numbered 1..E in file order.
//
// Write(), the second pass, reads the elements again from where they start
// and writes Model.msh: the counts, the kept nodes (coordinates times the
// scale), then each element counter-clockwise, checking its shape.
//
// The 2-node lines of the physical curves and the curve pairs of $Periodic
// become the content of Model.bnd (report().boundary): the first pass keeps
// the lines (they are few) and checks the periodic pairs once the nodes are
// numbered (mesh/periodic_pairs.h); the second finds each line's edge among
// the sides of the elements it writes (mesh/curve_edges.h) and refuses an
// edge that is not a side of one element only.
//
// With the boundary traced, Write() also gathers the boundary edges of the
// elements it writes (BoundaryEdgeSet) and then finds the holes of the mesh
// and any parts apart from the rest (TraceBoundary), for -v to report.
//
// Every fault ends the run (FatalExit) with the Gmsh file's name and the
// place in it; nothing of Model.msh is written before the first pass is
// through.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/output_file.h"
#include "fem/boundary_edge_set.h"
#include "fem/shape_check.h"
#include "formats/model_boundary.h"
#include "mesh/curve_edges.h"
#include "mesh/gmsh_cursor.h"
#include "mesh/gmsh_element.h"
#include "mesh/gmsh_msh22_reader.h"
#include "mesh/gmsh_msh41_reader.h"
#include "mesh/gmsh_node_table.h"
#include "mesh/gmsh_periodic.h"
#include "mesh/gmsh_sections.h"

namespace sheet {

// What Model.msh can hold: its counts and numbers are 32-bit, and sheetprep
// writes 100 x (nodes + 1) and 10 x (elements + 1) into 32-bit fields of its
// control file.
inline constexpr std::uint32_t kMostModelNodes = 21474835;
inline constexpr std::uint32_t kMostModelElements = 214748363;

// Within this, relative to the size of the model, a node lies in z = 0.
inline constexpr double kPlaneTolerance = 1e-9;

struct RegionSummary {
  std::uint64_t triangles = 0;
  std::uint64_t quadrilaterals = 0;
  double area = 0.0;  // in Model.msh's units, after the scale
};

// A node of Model.msh on a loop of the boundary, and where it lies (after the
// scale).
struct BoundaryPlace {
  std::uint32_t node = 0;
  double x = 0.0;
  double y = 0.0;
};

struct ConversionReport {
  GmshFormat format;
  std::uint64_t gmsh_nodes = 0;        // in $Nodes
  std::uint64_t dropped_elements = 0;  // points and lines
  std::uint32_t nodes = 0;             // written
  std::uint32_t elements = 0;          // written
  std::uint64_t turned = 0;            // clockwise elements turned round
  // No physical surface groups in the file: the surfaces' own tags are the
  // region numbers.
  bool regions_are_surfaces = false;
  std::map<std::int64_t, RegionSummary> regions;  // by region number
  PhysicalNames names;                            // of the physical surface groups
  PhysicalNames curve_names;                      // of the physical curves
  // What Model.bnd holds (the curves after Write()), when the mesh has
  // physical curves or periodic curves; and for each curve entity the
  // physical curves that hold it.
  bool has_boundary = false;
  ModelBoundary boundary;
  std::map<std::int64_t, std::vector<std::int64_t>> curve_groups;
  // With the boundary traced: the lowest-numbered node on the edge of each
  // hole, and on the outline of each part apart from the largest.
  bool boundary_traced = false;
  std::vector<BoundaryPlace> holes;
  std::vector<BoundaryPlace> separate_parts;
};

class GmshConversion {
 public:
  GmshConversion(GmshSource source, double scale, bool trace_boundary = false);

  void Check();
  // `header` is the three header lines of Model.msh.
  void Write(OutputFile& out, const std::string (&header)[3]);

  const ConversionReport& report() const { return report_; }

 private:
  template <typename Elements>
  void CheckElements(Elements& elements);
  template <typename Elements>
  void WriteElements(Elements& elements, OutputFile& out);
  // An element in no physical surface group where there are such groups.
  [[noreturn]] void FailUngrouped(const GmshElement& element, bool others_grouped) const;
  // Returns the model's size: the larger side of the used nodes' box.
  double CheckPlane() const;
  // The lines of the physical curves, filed by curve; their names checked.
  void GatherCurves();
  [[noreturn]] void FailCurveEdge(const CurveEdgeFault& fault) const;
  void WriteNodes(OutputFile& out) const;
  // The loops of the boundary edges gathered while writing, into report_.
  void TraceBoundaryLoops();
  [[noreturn]] void FailShape(const GmshElement& element, std::int64_t region,
                              ShapeFault fault) const;
  [[noreturn]] void FailChanged() const;

  GmshSource source_;
  double scale_;
  bool trace_boundary_;
  BoundaryEdgeSet boundary_;
  // The first pass's cursor stays open until the end: it holds the file
  // (read sharing only) while the second pass reads it again.
  std::optional<GmshCursor> first_;
  GmshNodeTable nodes_;
  Msh41Layout layout41_;
  Msh22Layout layout22_;
  ConversionReport report_;
  std::vector<GmshLine> lines_;  // of the physical curves
  GmshPeriodic periodic_;
  CurveEdges curve_edges_;
  std::map<std::int64_t, std::string> fitted_names_;  // of the physical curves, for Model.bnd
  std::uint64_t kept_ = 0;  // triangles and quadrilaterals of the first pass
};

}  // namespace sheet
