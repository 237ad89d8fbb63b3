// The conditions on the edges of the model.
//
// The boundary is made of the sides that belong to one element only, traced
// into loops (fem/boundary_loops.h). They must form one outer boundary, the
// one around the whole mesh: a further loop is the edge of a hole or of a
// part apart from the rest, and is refused naming the lowest-numbered node
// on it. A side that three or more elements share is refused too: elements
// overlap there.
//
// Without a boundary sheet the potential is held at zero on the whole outer
// boundary, so no flux leaves the model. With one (Bnd.csv), each named
// curve of Model.bnd takes its row's condition: zero, a prescribed
// potential, free (nothing: the natural condition), tied to another curve's
// nodes (periodic, anti-periodic), or open (the curve the edge of a shell
// that stands for the space beyond: solve/shell_transformation.h). Every
// side of the outer boundary must lie on a curve that has a condition (in an
// axisymmetric model, but those on the axis). In an axisymmetric model the
// axis is held at zero, and so is every node that no element uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fem/node_elements.h"
#include "solve/node_constraints.h"
#include "solve/shell_transformation.h"
#include "solve/solver_model.h"

namespace sheet {

// A row of the sheet as applied, for the summary.
struct AppliedCondition {
  std::string curve;
  BoundaryCondition condition = BoundaryCondition::zero;
  std::string values;  // as the summary writes them: "0;-0.5;0", the partner, the shell's region
  std::size_t nodes = 0;
};

struct OpenShell {
  std::size_t region = 0;  // index into the model's regions
  ShellTransformation map;
};

struct BoundarySetUp {
  NodeConstraints constraints;            // resolved
  std::vector<AppliedCondition> applied;  // empty without a sheet
  // A rotation about the origin ties the model's curves: the whole is
  // `sectors` of it (0 when no rotation does, or 2 pi / angle is no whole
  // number).
  int sectors = 0;
  double sector_angle = 0;  // rad
  std::optional<OpenShell> shell;
};

// An axisymmetric model's nodes at x <= axis_tolerance lie on the axis.
BoundarySetUp SetUpBoundary(const SolverModel& model, const NodeElements& node_elements,
                            double axis_tolerance);

}  // namespace sheet
