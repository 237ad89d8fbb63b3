/*
 * Sets up the potential's constraints on a mesh's boundary and rejects meshes and condition sheets
 * that cannot be solved. SetUpBoundary finds the boundary sides and fails on overlapping elements,
 * holes and separate parts. It then either applies the boundary sheet's rows through
 * SheetConditions or holds every boundary node at zero. After that it holds nodes with no element
 * and, in axisymmetric models, nodes on the axis, resolves the constraints and reports any
 * conflict. SheetConditions first checks Model.bnd against the mesh, then applies the rows in
 * order, records what each applied, and finally requires every boundary side to be covered. Each
 * failure ends in FatalExit with a message naming the file, nodes or curves.
 */
#include "solve/boundary_conditions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/closest_word.h"
#include "common/fatal_exit.h"
#include "common/format_number.h"
#include "common/quoted_text.h"
#include "fem/boundary_loops.h"
#include "fem/boundary_sides.h"
#include "fem/edge_key.h"
#include "solve/message_numbers.h"

namespace sheet {
namespace {

// Within this, relative to the circle's radius, a node lies on an open
// boundary's circle: the solver files hold positions to 8 digits.
constexpr double kCircleTolerance = 1e-6;

// Nodes are named from 1 in messages. The sum is made in 64 bits, so it cannot overflow.
std::string NodeAt(const SolverModel& model, std::int32_t node) {
  const PlanePoint& at = model.nodes[static_cast<std::size_t>(node)];
  return "node " + std::to_string(std::int64_t{node} + 1) + " at " + Millimetres(at.x, at.y);
}

[[noreturn]] void FailOverlap(const SolverModel& model, const OverlappingSide& side) {
  FatalExit({model.files.elements, 0, 0,
             "the side from node " + std::to_string(std::int64_t{side.from} + 1) + " to node " +
                 std::to_string(std::int64_t{side.to} + 1) + " belongs to " +
                 std::to_string(side.elements) + " elements: elements overlap there"});
}

// A loop besides the outline: the edge of a hole (it goes clockwise) or the
// outline of a separate part.
[[noreturn]] void FailFurtherLoop(const SolverModel& model, const BoundaryLoop& loop) {
  const PlanePoint& at = model.nodes[loop.node];
  const std::string where = "node " + std::to_string(std::int64_t{loop.node} + 1) + " at " +
                            Millimetres(at.x, at.y) + " lies on ";
  // A negative area marks a clockwise loop, which is a hole. A separate part's outline falls
  // through to the second message.
  if (loop.area < 0) {
    FatalExit({model.files.elements, 0, 0,
               "the mesh has a hole: " + where + "its edge; " +
                   (model.boundary_sheet ? "the conditions hold the outer boundary only"
                                         : "the potential is held at zero on the outer boundary "
                                           "only") +
                   ", so fill the hole with elements (of air, if nothing else is there)"});
  }
  FatalExit({model.files.elements, 0, 0,
             "the mesh is in separate parts: " + where +
                 "the edge of a part outside the one around the rest; join the parts with "
                 "elements (of air, if nothing else is there)"});
}

// The sheet's rows applied to the named curves of Model.bnd.
class SheetConditions {
 public:
  // try_emplace keeps the first curve of a repeated name, and emplace keeps the first row of a
  // repeated curve. The curves are checked here, before Apply ties or holds any node.
  SheetConditions(const SolverModel& model, const std::vector<BoundaryEdge>& sides,
                  double axis_tolerance, BoundarySetUp& setup)
      : model_(model),
        sheet_(*model.boundary_sheet),
        boundary_(model.boundary),
        axis_tolerance_(axis_tolerance),
        setup_(setup) {
    for (const BoundaryEdge& side : sides) sides_.insert(UndirectedEdgeKey(side.from, side.to));
    for (std::size_t c = 0; c < boundary_.curves.size(); ++c) {
      curve_index_.try_emplace(boundary_.curves[c].name, c);
    }
    for (std::size_t r = 0; r < sheet_.rows.size(); ++r) row_of_.emplace(sheet_.rows[r].curve, r);
    CheckCurves();
  }

  // Rows are applied in sheet order. Coverage is checked only after all rows, so a curve tied as a
  // partner counts as covered even without a row of its own.
  void Apply() {
    for (const BoundaryRow& row : sheet_.rows) {
      const std::size_t c = CurveOf(row.curve, row.curve_at);
      const std::vector<std::int32_t> nodes = NodesOf(c);
      // values stays empty for zero and free rows; the other cases fill it in.
      AppliedCondition applied{row.curve, row.condition, "", nodes.size()};
      switch (row.condition) {
        case BoundaryCondition::zero:
          for (const std::int32_t node : nodes) setup_.constraints.Hold(node);
          break;
        case BoundaryCondition::prescribed:
          for (const std::int32_t node : nodes) setup_.constraints.Fix(node, Prescribed(row, node));
          applied.values = Shortest(row.coefficients[0]) + ";" + Shortest(row.coefficients[1]) +
                           ";" + Shortest(row.coefficients[2]);
          break;
        case BoundaryCondition::free:
          break;
        case BoundaryCondition::periodic:
        case BoundaryCondition::anti_periodic:
          TieCurves(row, c, nodes);
          applied.values = row.partner;
          break;
        case BoundaryCondition::open:
          OpenCurve(row, nodes);
          applied.values = std::to_string(row.shell_region);
          break;
      }
      setup_.applied.push_back(std::move(applied));
    }
    CheckCovered();
  }

 private:
  [[noreturn]] void FailAt(const SheetPlace& at, std::string message) const {
    FatalExit({sheet_.file, at.line, at.column, std::move(message)});
  }
  [[noreturn]] void FailBoundaryFile(std::string message) const {
    FatalExit({boundary_.file, 0, 0,
               std::move(message) + ": it does not belong to this mesh; run sheetmesh again"});
  }

  // Model.bnd's nodes must be the mesh's, and its curves on the boundary.
  void CheckCurves() const {
    // The node count is taken in 64 bits, so the comparison with a 32-bit node cannot overflow.
    const auto nodes = static_cast<std::int64_t>(model_.nodes.size());
    auto check_node = [&](std::int32_t node, const std::string& of) {
      if (node < 0 || node >= nodes) {
        FailBoundaryFile(of + " names node " + std::to_string(std::int64_t{node} + 1) +
                         ", beyond the mesh's " + std::to_string(nodes) + " nodes");
      }
    };
    for (const NamedCurve& curve : boundary_.curves) {
      for (const auto& [from, to] : curve.edges) {
        check_node(from, "curve " + Quoted(curve.name));
        check_node(to, "curve " + Quoted(curve.name));
        // The key is undirected, so a curve may list an edge in either direction.
        if (sides_.count(UndirectedEdgeKey(static_cast<std::uint32_t>(from),
                                           static_cast<std::uint32_t>(to))) == 0) {
          FailBoundaryFile("the edge from " + NodeAt(model_, from) + " to " + NodeAt(model_, to) +
                           " of curve " + Quoted(curve.name) +
                           " is not a side of the mesh's boundary");
        }
      }
    }
    for (const PeriodicCurves& pair : boundary_.periodic) {
      for (const auto& [slave, master] : pair.nodes) {
        check_node(slave, "a periodic node pair");
        check_node(master, "a periodic node pair");
      }
    }
  }

  // An unknown name fails with a suggestion: the closest name if there is one, else a note that
  // the file names no curves, else the whole list. FailAt never returns, so the function needs no
  // return at its end.
  std::size_t CurveOf(const std::string& name, const SheetPlace& at) const {
    const auto found = curve_index_.find(name);
    if (found != curve_index_.end()) return found->second;
    std::vector<std::string_view> names;
    for (const NamedCurve& curve : boundary_.curves) names.push_back(curve.name);
    std::string message =
        "the mesh has no curve named " + Quoted(name) + " (" + boundary_.file + ")";
    const std::string closest = ClosestWord(name, names);
    if (!closest.empty()) {
      message += ": did you mean " + Quoted(closest) + "?";
    } else if (names.empty()) {
      message += ": it names none";
    } else {
      message += ": its curves are ";
      for (std::size_t k = 0; k < names.size(); ++k) {
        message += (k == 0 ? "" : ", ") + Quoted(names[k]);
      }
    }
    FailAt(at, message);
  }

  // The nodes are sorted and unique, so a node shared by two edges appears once. TieCurves relies
  // on this order for binary_search and lower_bound.
  std::vector<std::int32_t> NodesOf(std::size_t c) const {
    std::vector<std::int32_t> nodes;
    for (const auto& [from, to] : boundary_.curves[c].edges) {
      nodes.push_back(from);
      nodes.push_back(to);
    }
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    return nodes;
  }

  // A prescribed potential: A_z, or in an axisymmetric model the flux
  // function 2 pi r A_phi, whose A_phi is 0 on the axis.
  double Prescribed(const BoundaryRow& row, std::int32_t node) const {
    const PlanePoint& at = model_.nodes[static_cast<std::size_t>(node)];
    const double value =
        row.coefficients[0] + row.coefficients[1] * at.x + row.coefficients[2] * at.y;
    if (!model_.axisymmetric) return value;
    if (at.x <= axis_tolerance_) return 0.0;
    return value / (2 * std::numbers::pi * at.x);
  }

  // Ties use sign +1 for periodic and −1 for anti-periodic. If the partner has a row, it must be
  // the same condition naming this curve back. A partner with no row is allowed and is counted as
  // covered.
  void TieCurves(const BoundaryRow& row, std::size_t c, const std::vector<std::int32_t>& nodes) {
    const int sign = row.condition == BoundaryCondition::periodic ? 1 : -1;
    const std::string keyword = Quoted(ConditionWord(row.condition));
    const std::size_t p = CurveOf(row.partner, row.value_at);
    if (p == c) FailAt(row.value_at, keyword + " ties curve " + Quoted(row.curve) + " to itself");
    const auto partner_row = row_of_.find(row.partner);
    if (partner_row != row_of_.end()) {
      const BoundaryRow& other = sheet_.rows[partner_row->second];
      if (other.condition != row.condition || other.partner != row.curve) {
        FailAt(other.curve_at, "curve " + Quoted(other.curve) + " is tied to " + Quoted(row.curve) +
                                   " by line " + std::to_string(row.curve_at.line) + " (" +
                                   keyword +
                                   "), and its own row says otherwise: give it the same "
                                   "condition naming " +
                                   Quoted(row.curve) + ", or leave its row out");
      }
    }
    const std::vector<std::int32_t> partner_nodes = NodesOf(p);
    auto on = [](const std::vector<std::int32_t>& set, std::int32_t node) {
      return std::binary_search(set.begin(), set.end(), node);
    };
    std::vector<unsigned char> tied(nodes.size(), 0);
    auto mark = [&](std::int32_t node) {
      const auto at = std::lower_bound(nodes.begin(), nodes.end(), node);
      if (at != nodes.end() && *at == node) tied[static_cast<std::size_t>(at - nodes.begin())] = 1;
    };
    // Each of Gmsh's pair lists is scanned. A node pair is tied when it links this curve and its
    // partner in either direction, always in Gmsh's own slave-to-master order. A rotation is noted
    // only for lists that tied something.
    for (const PeriodicCurves& pair : boundary_.periodic) {
      bool used = false;
      for (const auto& [slave, master] : pair.nodes) {
        const bool forward = on(nodes, slave) && on(partner_nodes, master);
        const bool backward = on(partner_nodes, slave) && on(nodes, master);
        if (!forward && !backward) continue;
        used = true;
        setup_.constraints.Tie(slave, master, sign);
        mark(slave);
        mark(master);
      }
      if (used) NoteRotation(pair);
    }
    // Only this curve's nodes are checked for partners here; each one must have been tied or lie
    // on both curves.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      if (tied[k] != 0) continue;
      // A node of both curves that Gmsh pairs with nothing lies where the
      // map keeps it (a sector's apex on the axis of the rotation): it is
      // its own partner, held at zero by an anti-periodic tie.
      if (on(partner_nodes, nodes[k])) {
        setup_.constraints.Tie(nodes[k], nodes[k], sign);
        continue;
      }
      FailAt(row.value_at, "curve " + Quoted(row.curve) + " is " + keyword + " with " +
                               Quoted(row.partner) + ", but its " + NodeAt(model_, nodes[k]) +
                               " has no partner there: mesh the two curves with Gmsh's "
                               "Periodic Curve, so that their nodes correspond");
    }
    // Marks the partner as covered, which CheckCovered then accepts in place of a row.
    covered_by_tie_.insert(p);
  }

  // The angle of a rotation about the origin that ties curves.
  void NoteRotation(const PeriodicCurves& pair) {
    const auto& m = pair.map;
    const double angle = std::atan2(m[2], m[0]);
    const double scale = std::hypot(m[0], m[2]);
    if (std::fabs(scale - 1) > 1e-6 || std::hypot(m[4], m[5]) > 1e-9 || angle == 0) return;
    const double count = 2 * std::numbers::pi / std::fabs(angle);
    const double whole = std::round(count);
    if (std::fabs(count - whole) > 1e-6) return;
    setup_.sector_angle = std::fabs(angle);
    setup_.sectors = static_cast<int>(whole);
  }

  // A model has at most one shell. The circle's radius is the largest distance of the curve's
  // nodes from the origin, and every node must lie within a relative 1e-6 of it. The nodes are
  // held at zero.
  void OpenCurve(const BoundaryRow& row, const std::vector<std::int32_t>& nodes) {
    if (setup_.shell) {
      FailAt(row.curve_at,
             "a model has one open boundary, and curve " + Quoted(row.curve) + " is a second one");
    }
    // The circle about the origin.
    double outer = 0;
    std::int32_t farthest = nodes.empty() ? 0 : nodes[0];
    for (const std::int32_t node : nodes) {
      if (Radius(node) > outer) {
        outer = Radius(node);
        farthest = node;
      }
    }
    for (const std::int32_t node : nodes) {
      if (outer - Radius(node) > kCircleTolerance * outer) {
        FailAt(row.curve_at, "an open boundary is a circle about the origin, and curve " +
                                 Quoted(row.curve) + " is not: its " + NodeAt(model_, farthest) +
                                 " and " + NodeAt(model_, node) +
                                 " lie at different distances from (0, 0)");
      }
    }
    for (const std::int32_t node : nodes) setup_.constraints.Hold(node);
    // The shell: the region's elements fill the ring between its inner
    // circle and the open one, and no other element reaches past it.
    std::size_t region = model_.regions.size();
    // When several regions carry the same number, the last one is taken.
    for (std::size_t r = 0; r < model_.regions.size(); ++r) {
      if (RegionNumber(model_, r) == row.shell_region) region = r;
    }
    if (region == model_.regions.size()) {
      FailAt(row.value_at, "the model has no region " + std::to_string(row.shell_region) +
                               " for the shell of open curve " + Quoted(row.curve));
    }
    // inner is the smallest radius of any shell node. The shell fails if it has no elements or
    // does not reach inside the circle by more than the tolerance.
    double inner = outer;
    bool any = false;
    for (const PlaneElement& element : model_.elements) {
      if (static_cast<std::size_t>(element.region) != region) continue;
      any = true;
      for (int k = 0; k < element.node_count; ++k)
        inner = std::min(inner, Radius(element.nodes[k]));
    }
    if (!any || inner >= outer * (1 - kCircleTolerance)) {
      FailAt(row.value_at, "region " + std::to_string(row.shell_region) +
                               " is not a shell inside open curve " + Quoted(row.curve) +
                               ": it has no elements there");
    }
    // Example: an outer radius of 0.1 gives a slack of 1e-7. No node may lie beyond 0.1 + 1e-7,
    // and elements outside the shell may not pass inner + 1e-7.
    const double slack = kCircleTolerance * outer;
    for (std::size_t e = 0; e < model_.elements.size(); ++e) {
      const PlaneElement& element = model_.elements[e];
      const bool in_shell = static_cast<std::size_t>(element.region) == region;
      for (int k = 0; k < element.node_count; ++k) {
        const double r = Radius(element.nodes[k]);
        if (r > outer + slack) {
          FailAt(row.curve_at, "element " + std::to_string(e + 1) + "'s " +
                                   NodeAt(model_, element.nodes[k]) + " lies beyond open curve " +
                                   Quoted(row.curve) + " (radius " + InMillimetres(outer) + " mm)");
        }
        if (!in_shell && r > inner + slack) {
          FailAt(row.value_at, "the shell, region " + std::to_string(row.shell_region) +
                                   ", must fill the ring from radius " + InMillimetres(inner) +
                                   " mm to " + InMillimetres(outer) + " mm alone, and element " +
                                   std::to_string(e + 1) + " of region " +
                                   std::to_string(RegionNumber(model_, element.region)) +
                                   " reaches into it at " + NodeAt(model_, element.nodes[k]));
        }
      }
    }
    setup_.shell = OpenShell{region, ShellTransformation{inner, outer}};
  }

  double Radius(std::int32_t node) const {
    const PlanePoint& at = model_.nodes[static_cast<std::size_t>(node)];
    return std::hypot(at.x, at.y);
  }

  // Every side of the outer boundary on a curve with a condition.
  void CheckCovered() const {
    std::unordered_set<std::uint64_t> covered;
    std::unordered_map<std::uint64_t, std::size_t> curve_of_side;
    for (std::size_t c = 0; c < boundary_.curves.size(); ++c) {
      const bool has_row =
          row_of_.count(boundary_.curves[c].name) != 0 || covered_by_tie_.count(c) != 0;
      for (const auto& [from, to] : boundary_.curves[c].edges) {
        const std::uint64_t key =
            UndirectedEdgeKey(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
        if (has_row) covered.insert(key);
        curve_of_side.try_emplace(key, c);
      }
    }
    std::vector<std::uint64_t> open(sides_.begin(), sides_.end());
    std::sort(open.begin(), open.end());
    for (const std::uint64_t key : open) {
      if (covered.count(key) != 0) continue;
      const auto from = static_cast<std::int32_t>(key >> 32);
      const auto to = static_cast<std::int32_t>(key & 0xffffffffu);
      if (model_.axisymmetric &&
          model_.nodes[static_cast<std::size_t>(from)].x <= axis_tolerance_ &&
          model_.nodes[static_cast<std::size_t>(to)].x <= axis_tolerance_) {
        continue;  // the axis, held at zero
      }
      const auto curve = curve_of_side.find(key);
      // A side on a named curve without a row gets a message naming the curve; a side on no curve
      // gets the second message.
      if (curve != curve_of_side.end()) {
        FatalExit({sheet_.file, 0, 0,
                   "curve " + Quoted(boundary_.curves[curve->second].name) +
                       " has no row: give it a condition (zero, prescribed, free, periodic, "
                       "anti-periodic or open)"});
      }
      FatalExit({sheet_.file, 0, 0,
                 "the boundary side from " + NodeAt(model_, from) + " to " + NodeAt(model_, to) +
                     " lies on no named curve, so no condition holds it: put it in a physical "
                     "curve in Gmsh and give that curve a row"});
    }
  }

  const SolverModel& model_;
  const BoundarySheet& sheet_;
  const NamedBoundary& boundary_;
  double axis_tolerance_;
  BoundarySetUp& setup_;
  std::unordered_set<std::uint64_t> sides_;
  std::unordered_map<std::string, std::size_t> curve_index_;
  std::unordered_map<std::string, std::size_t> row_of_;
  std::unordered_set<std::size_t> covered_by_tie_;
};

[[noreturn]] void FailConflict(const SolverModel& model, const ConstraintConflict& conflict) {
  const std::string file =
      model.boundary_sheet ? model.boundary_sheet->file : std::string(model.files.elements);
  std::string message = "the conditions ask two values of " + NodeAt(model, conflict.node) + ": " +
                        Shortest(conflict.value);
  // other equal to node means two direct values for one node. Otherwise the second value reached
  // it through a chain of ties, negated when the sign is −1.
  if (conflict.other == conflict.node) {
    message += " and " + Shortest(conflict.other_value);
  } else {
    message += ", and through periodic ties " +
               std::string(conflict.sign < 0 ? "the opposite of " : "") + "the " +
               Shortest(conflict.other_value) + " of " + NodeAt(model, conflict.other);
  }
  FatalExit({file, 0, 0, message + ": make the conditions agree where their curves meet"});
}

}  // namespace

BoundarySetUp SetUpBoundary(const SolverModel& model, const NodeElements& node_elements,
                            double axis_tolerance) {
  const std::size_t node_count = model.nodes.size();
  BoundarySetUp setup{NodeConstraints(node_count), {}, 0, 0, std::nullopt};
  const BoundarySides sides = FindBoundarySides(model.nodes, model.elements, node_elements);
  if (sides.overlap) FailOverlap(model, sides.overlapping);

  const std::vector<std::uint32_t> nodes = BoundaryNodes(sides.edges);
  std::vector<PlanePoint> points(nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) points[k] = model.nodes[nodes[k]];
  const MeshBoundary boundary = TraceBoundary(sides.edges, nodes, points);
  // The further loop to name is the one through the lowest-numbered node.
  const BoundaryLoop* further = nullptr;
  for (const BoundaryLoop& hole : boundary.holes) {
    if (further == nullptr || hole.node < further->node) further = &hole;
  }
  for (std::size_t k = 1; k < boundary.outlines.size(); ++k) {
    if (further == nullptr || boundary.outlines[k].node < further->node) {
      further = &boundary.outlines[k];
    }
  }
  if (further != nullptr) FailFurtherLoop(model, *further);

  if (model.boundary_sheet) {
    SheetConditions(model, sides.edges, axis_tolerance, setup).Apply();
  } else {
    // Every boundary edge is on the outline.
    for (const std::uint32_t node : nodes) setup.constraints.Hold(static_cast<std::int32_t>(node));
  }

  // Holds every node that belongs to no element, and in axisymmetric models every node within the
  // axis tolerance of the axis. This comes after the conditions, so Resolve sees all holds
  // together.
  for (std::size_t node = 0; node < node_count; ++node) {
    const auto n = static_cast<std::int32_t>(node);
    if (node_elements.of(n).empty() ||
        (model.axisymmetric && model.nodes[node].x <= axis_tolerance))
      setup.constraints.Hold(n);
  }
  if (const auto conflict = setup.constraints.Resolve()) FailConflict(model, *conflict);
  // With a sheet, at least one fixed node must belong to an element, or nothing sets the
  // potential's level. Without a sheet every boundary node is held, so the check is skipped.
  if (model.boundary_sheet) {
    bool referenced = false;
    for (std::size_t node = 0; node < node_count && !referenced; ++node) {
      const auto n = static_cast<std::int32_t>(node);
      referenced = setup.constraints.fixed(n) && !node_elements.of(n).empty();
    }
    if (!referenced) {
      FatalExit({model.boundary_sheet->file, 0, 0,
                 "no condition holds the potential anywhere: every curve is free or tied, so "
                 "the field leaves the potential's level open; hold a curve at zero, or give it "
                 "a prescribed potential"});
    }
  }
  return setup;
}

}  // namespace sheet
