// The conditions of a boundary sheet on grids made in memory: each one's
// field against the closed form it must give exactly (first-order elements
// reproduce a uniform field), a strip solved whole and as its half with
// periodic or anti-periodic ties, and every refusal with its message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "common/fatal_exit.h"
#include "common/text_source.h"
#include "formats/boundary_sheet.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"
#include "solve/node_constraints.h"
#include "solve/shell_transformation.h"
#include "solve/solver_model.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

using testing::SolverGrid;

// The grid's four sides as named curves: "bottom", "right", "top", "left".
NamedBoundary GridCurves(const SolverGrid& grid) {
  // Edges run anticlockwise round the grid: bottom left to right, right upward, top right to left,
  // left downward. As a result each boundary node starts exactly one edge.
  NamedBoundary boundary;
  // This name heads the messages about the curves' own edges and nodes, as the "Model.bnd: ..."
  // reasons in NamesWhatIsWrong show.
  boundary.file = "Model.bnd";
  NamedCurve bottom{"bottom", {}}, right{"right", {}}, top{"top", {}}, left{"left", {}};
  for (int i = 0; i < grid.nx; ++i) {
    bottom.edges.push_back({grid.Node(i, 0), grid.Node(i + 1, 0)});
    top.edges.push_back({grid.Node(i + 1, grid.ny), grid.Node(i, grid.ny)});
  }
  for (int j = 0; j < grid.ny; ++j) {
    right.edges.push_back({grid.Node(grid.nx, j), grid.Node(grid.nx, j + 1)});
    left.edges.push_back({grid.Node(0, j + 1), grid.Node(0, j)});
  }
  // This order puts bottom, right, top and left at indices 0 to 3, which the changes in
  // NamesWhatIsWrong rely on.
  boundary.curves = {bottom, right, top, left};
  return boundary;
}

// Gmsh's pairs of a translation by the grid's width: right from left.
PeriodicCurves LeftToRight(const SolverGrid& grid) {
  PeriodicCurves pair;
  // Identity terms with the grid's width as the shift along x, matching the pairs below, where
  // each right node lies one width further along than its left partner at the same height.
  pair.map = {1, 0, 0, 1, grid.width, 0};
  // One pair per row of nodes, corners included, each written as (right node, left node).
  for (int j = 0; j <= grid.ny; ++j) pair.nodes.push_back({grid.Node(grid.nx, j), grid.Node(0, j)});
  return pair;
}

BoundarySheet Sheet(const std::string& text) {
  // The source name "Bnd.csv" prefixes the messages about the sheet, with line and column where
  // one row is at fault.
  return ReadBoundarySheet(TextSource::Memory("Bnd.csv", text));
}

// Keeps the grid beside the model built from it, so a test can still find node numbers and make
// Gmsh's pairs after the model is changed or solved.
struct GridModel {
  SolverGrid grid;
  SolverModel model;
};

// Air over [0, width] x [0, height] m, the sheet's conditions on its sides;
// region(i, j) as the grid's, `currents` per region.
GridModel AirGrid(SolverGrid grid, const std::string& sheet_text,
                  std::vector<double> currents = {0}) {
  GridModel made{grid, {}};
  grid.AddTo(made.model);
  // A single material, index 0, shared by every region pushed below.
  made.model.materials = {testing::LinearMaterial(1)};
  // One region per entry of `currents`, in order, so the values grid.region returns index this
  // list; the default gives one region without current.
  for (const double current : currents)
    made.model.regions.push_back({.material = 0, .current = current});
  made.model.boundary = GridCurves(grid);
  made.model.boundary_sheet = Sheet(sheet_text);
  return made;
}

// The largest distance of any element's B from (bx, by); 0 for a model without elements.
double LargestB(const SolveResult& result, double bx, double by) {
  double largest = 0;
  for (const auto& b : result.element_b) {
    largest = std::max(largest, std::hypot(b[0] - bx, b[1] - by));
  }
  return largest;
}

TEST(BoundaryConditions, UniformFieldsAreExact) {
  // A = A0 + A1 x + A2 y gives B = (A2, -A1).
  struct Case {
    const char* what;
    const char* sheet;
    double bx, by;
  };
  // Each sheet's numbers give the expected field. Values 0.001, -0.5, 0.25 mean A = 0.001 - 0.5 x
  // + 0.25 y, so B = (0.25, 0.5). Zero at y = 0 and 0.002 at y = 0.1 mean A = 0.02 y, so B =
  // (0.02, 0); free or periodic ends leave this alone because A does not change along x. The
  // second sheet also has CRLF line ends and trailing empty fields, which the reader must accept.
  const Case cases[] = {
      {"prescribed on every side",
       "Curve,Condition,Values\nbottom,prescribed,0.001,-0.5,0.25\nright,prescribed,0.001,-0.5,"
       "0.25\ntop,prescribed,0.001,-0.5,0.25\nleft,prescribed,0.001,-0.5,0.25\n",
       0.25, 0.5},
      {"zero below, prescribed above, free at the ends",
       "Curve,Condition\r\nbottom,zero\r\ntop,prescribed,0.002,0,0\r\nleft,free\r\nright,free,,"
       "\r\n",
       0.002 / 0.1, 0},
      {"periodic ends",
       "Curve,Condition\nbottom,zero\ntop,prescribed,0.002,0,0\nleft,periodic,right\n", 0.002 / 0.1,
       0},
  };
  // Each case runs on quadrilaterals and again on triangles of the same 8 by 4 grid.
  for (const bool triangles : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (triangles ? ", triangles" : ", quadrilaterals"));
      GridModel made =
          AirGrid({.nx = 8, .ny = 4, .width = 0.2, .height = 0.1, .triangles = triangles}, c.sheet);
      // Only the periodic case gets Gmsh's pairs; a periodic row without them is refused, as
      // NamesWhatIsWrong shows.
      if (std::string(c.what) == "periodic ends")
        made.model.boundary.periodic = {LeftToRight(made.grid)};
      const SolveResult result = testing::Solve(made.model);
      // Relative to |B0|, which is nonzero in every case here, so the division is defined.
      const double error = LargestB(result, c.bx, c.by) / std::hypot(c.bx, c.by);
      std::printf("%s: largest |B - B0| / |B0| %.2e\n", c.what, error);
      EXPECT_LT(error, 1e-12);
    }
  }
}

// Axisymmetric, a prescribed value is the flux function 2 pi r A_phi: the
// nodes of the sides carry it exactly, and A_phi = 0 on the axis.
TEST(BoundaryConditions, AxisymmetricPrescribedIsTheFluxFunction) {
  // Once with the left side on the axis, once shifted 0.01 m off it, where no node has x = 0.
  for (const double x0 : {0.0, 0.01}) {
    SCOPED_TRACE(x0 == 0 ? "from the axis" : "off the axis");
    // The first line is taken as a header whatever it holds. The values ask for a flux function of
    // 0.001 + 0.02 x with no y term.
    GridModel made = AirGrid({.nx = 4, .ny = 4, .x0 = x0, .width = 0.04, .height = 0.04},
                             "h\nbottom,prescribed,0.001,0.02,0\nright,prescribed,0.001,0.02,0\n"
                             "top,prescribed,0.001,0.02,0\nleft,prescribed,0.001,0.02,0\n",
                             {0});
    made.model.axisymmetric = true;
    const SolveResult result = testing::Solve(made.model);
    for (const NamedCurve& curve : made.model.boundary.curves) {
      for (const auto& edge : curve.edges) {
        // Each boundary node starts exactly one edge of the closed loop, so taking each edge's
        // first node visits every node of the sides once.
        const auto node = static_cast<std::size_t>(edge[0]);
        const double x = made.model.nodes[node].x;
        // Reached only when x0 is 0: the axis value is zero even though the prescribed row asks
        // 0.001 there.
        if (x == 0) {
          EXPECT_EQ(result.potential[node], 0.0);
          continue;
        }
        // For example, the right side at x = 0.05 m must carry 0.001 + 0.02 * 0.05 = 0.002.
        EXPECT_NEAR(FluxFunction(made.model, result, node), 0.001 + 0.02 * x, 1e-15);
      }
    }
  }
}

// A strip between zero lines, a coil in it every `period`: the whole of two
// periods with periodic ends, and one period with periodic ends, or half a
// period with anti-periodic ones (the second coil's current the first's
// negative), agree node for node.
TEST(BoundaryConditions, HalfOfAPeriodicStripIsTheWhole) {
  for (const bool anti : {false, true}) {
    SCOPED_TRACE(anti ? "anti-periodic" : "periodic");
    // With -1 the second coil carries -100, so the true period is twelve columns and six columns
    // are half of it; with 1, six columns are a full period.
    const double sign = anti ? -1 : 1;
    // Columns 0-11 the whole; the coil in columns 2-3, and again 6 further.
    auto coil = [](int i, int j) { return (i % 6 == 2 || i % 6 == 3) && j >= 1 && j <= 2 ? 1 : 0; };
    SolverGrid whole{.nx = 12, .ny = 4, .width = 0.12, .height = 0.04, .triangles = true};
    // Region 1 is the first coil and region 2 the second, matching the currents list below.
    whole.region = [&](int i, int j) { return coil(i, j) == 0 ? 0 : (i < 6 ? 1 : 2); };
    GridModel full =
        AirGrid(whole, "h\nbottom,zero\ntop,zero\nleft,periodic,right\n", {0, 100, sign * 100});
    full.model.boundary.periodic = {LeftToRight(whole)};
    SolverGrid half{.nx = 6, .ny = 4, .width = 0.06, .height = 0.04, .triangles = true};
    // The half is the whole's first six columns, with its coil as region 1.
    half.region = [&](int i, int j) { return coil(i, j); };
    GridModel part = AirGrid(half,
                             std::string("h\nbottom,zero\ntop,zero\nleft,") +
                                 (anti ? "anti-periodic" : "periodic") + ",right\n",
                             {0, 100});
    part.model.boundary.periodic = {LeftToRight(half)};
    const SolveResult a = testing::Solve(full.model);
    const SolveResult b = testing::Solve(part.model);
    double largest = 0, difference = 0;
    // Nodes of the half, both ends included, against the nodes of the whole with the same i and j.
    for (int j = 0; j <= 4; ++j) {
      for (int i = 0; i <= 6; ++i) {
        const double in_whole = a.potential[static_cast<std::size_t>(whole.Node(i, j))];
        largest = std::max(largest, std::fabs(in_whole));
        difference =
            std::max(difference,
                     std::fabs(in_whole - b.potential[static_cast<std::size_t>(half.Node(i, j))]));
        // The second period is the first, or its negative.
        const double shifted = a.potential[static_cast<std::size_t>(whole.Node(i + 6, j))];
        EXPECT_NEAR(shifted, sign * in_whole, 1e-12);
      }
    }
    std::printf("%s: half against whole, largest node difference / largest |A| %.2e\n",
                anti ? "anti-periodic" : "periodic", difference / largest);
    // Keeps the test from passing trivially when both solutions are zero.
    EXPECT_GT(largest, 0);
    EXPECT_LT(difference / largest, 1e-12);
    // The energy of the half is half the whole's.
    EXPECT_NEAR(b.stored_energy * 2, a.stored_energy, 1e-12 * a.stored_energy);
  }
}

TEST(BoundaryConditions, AnAntiPeriodicNodeOnItsOwnPartnerIsZero) {
  NodeConstraints constraints(3);
  // Tie(a, b, s) as used here asks node a = s times node b. The reverse tie below repeats the same
  // relation and must not count as a conflict.
  constraints.Tie(0, 1, -1);
  constraints.Tie(1, 0, -1);  // the same tie again
  // A node tied to its own negative satisfies A = -A, so it is fixed at zero.
  constraints.Tie(2, 2, -1);
  // An empty result is taken here to mean no conflict was found.
  EXPECT_FALSE(constraints.Resolve().has_value());
  EXPECT_FALSE(constraints.fixed(0));
  // Nodes 0 and 1 end in one class with opposite signs, yet nothing fixes their value.
  EXPECT_EQ(constraints.root(0), constraints.root(1));
  EXPECT_EQ(constraints.sign(0) * constraints.sign(1), -1);
  EXPECT_TRUE(constraints.fixed(2));
  EXPECT_EQ(constraints.value(2), 0);
}

TEST(BoundaryConditions, TiedChainsFollowTheirFixedNode) {
  NodeConstraints constraints(4);
  // Fixing node 3 at 2.5 carries down the chain even though the fix comes after the ties: node 2 =
  // node 3 = 2.5, node 1 = -node 2 = -2.5, node 0 = -node 1 = 2.5.
  constraints.Tie(1, 0, -1);
  constraints.Tie(2, 1, -1);
  constraints.Tie(3, 2, 1);
  constraints.Fix(3, 2.5);
  EXPECT_FALSE(constraints.Resolve().has_value());
  for (std::int32_t node = 0; node < 4; ++node) EXPECT_TRUE(constraints.fixed(node));
  EXPECT_EQ(constraints.value(0), 2.5);
  EXPECT_EQ(constraints.value(1), -2.5);
  EXPECT_EQ(constraints.value(2), 2.5);
  EXPECT_EQ(constraints.value(3), 2.5);
}

// The shell's tensor against the one worked out from the map by
// differences: nu' = J^-1 J^-T det J for grad A, turned a quarter for B, and
// times r / r' in an axisymmetric model.
TEST(BoundaryConditions, ShellTensorIsTheMapsOwn) {
  // Inner and outer radii 0.1 and 0.3.
  const ShellTransformation shell{0.1, 0.3};
  auto map = [&](double x, double y, double out[2]) {
    const double r = std::hypot(x, y);
    // The radius r goes to: r = 0.1 stays 0.1, r = 0.2 gives 0.1 * 0.2 / 0.1 = 0.2, and it grows
    // without bound as r nears 0.3.
    const double mapped = shell.inner * (shell.outer - shell.inner) / (shell.outer - r);
    out[0] = x * mapped / r;
    out[1] = y * mapped / r;
  };
  for (const bool axisymmetric : {false, true}) {
    // Points with radii between 0.1 and 0.3 (about 0.158, 0.251 and 0.224), the last in the third
    // quadrant.
    for (const auto& [x, y] : {std::pair{0.15, 0.05}, {0.02, 0.25}, {-0.2, -0.1}}) {
      const double h = 1e-7;
      double px[2], mx[2], py[2], my[2];
      map(x + h, y, px);
      map(x - h, y, mx);
      map(x, y + h, py);
      map(x, y - h, my);
      // J = d(mapped)/d(x, y).
      const double j11 = (px[0] - mx[0]) / (2 * h), j12 = (py[0] - my[0]) / (2 * h);
      const double j21 = (px[1] - mx[1]) / (2 * h), j22 = (py[1] - my[1]) / (2 * h);
      const double det = j11 * j22 - j12 * j21;
      // M = J^-1 J^-T det J, J^-1 = adj / det.
      const double a11 = j22 / det, a12 = -j12 / det, a21 = -j21 / det, a22 = j11 / det;
      // The entries of a a^T times det J, where a = J^-1; M is symmetric, so m21 would equal m12.
      double m11 = (a11 * a11 + a12 * a12) * det, m12 = (a11 * a21 + a12 * a22) * det,
             m22 = (a21 * a21 + a22 * a22) * det;
      double scale = 1;
      if (axisymmetric) {
        double at[2];
        map(x, y, at);
        // The mapped x is x times r'/r, so this ratio is r / r' at any angle, with x as the radial
        // coordinate.
        scale = x / at[0];
      }
      // B = (dA/dy, -dA/dx): B . N B = grad A . M grad A with N = R M R^T.
      const ShellTransformation::Tensor t = shell.RelativeReluctivity(x, y, axisymmetric);
      // The quarter turn swaps the diagonal and negates the coupling: N.xx = M.yy, N.xy = -M.xy,
      // N.yy = M.xx.
      EXPECT_NEAR(t.xx, scale * m22, 1e-6 * std::fabs(scale * m22));
      // The tolerance comes from the diagonal because m12 can be near zero.
      EXPECT_NEAR(t.xy, -scale * m12, 1e-6 * (std::fabs(scale * m11) + std::fabs(scale * m22)));
      EXPECT_NEAR(t.yy, scale * m11, 1e-6 * std::fabs(scale * m11));
      (void)m11;
    }
  }
}

// `change` edits the built model before it is checked, and `reason` is the whole expected message,
// compared exactly.
struct Refusal {
  const char* what;
  const char* sheet;
  std::function<void(GridModel&)> change;
  std::string reason;
};

// Both building the problem and solving it sit inside the try, so a refusal from either is caught;
// "solved" marks a case that was not refused.
std::string Failure(const SolverModel& model) {
  try {
    const MagnetostaticProblem problem(model);
    SolveMagnetostatics(problem, {});
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "solved";
}

TEST(BoundaryConditions, NamesWhatIsWrong) {
  const auto none = [](GridModel&) {};
  // The 4 by 4 grid of 0.2 by 0.1 m has 25 nodes, 50 mm apart across and 25 mm apart up. The
  // messages number them from 1, row by row, so index 19 is node 20 at (200, 75) mm, the last edge
  // of "right". At node 21, top's prescribed 1 meets left's zero. An anti-periodic tie asks node
  // 25 for the opposite of node 21's 1.
  const Refusal cases[] = {
      {"a curve the mesh lacks", "h\nbottom,zero\ntop,zero\nleft,zero\nrigth,zero\n", none,
       "Bnd.csv:5:1: the mesh has no curve named \"rigth\" (Model.bnd): did you mean \"right\"?"},
      {"a curve without a row", "h\nbottom,zero\ntop,zero\nleft,zero\n", none,
       "Bnd.csv: curve \"right\" has no row: give it a condition (zero, prescribed, free, "
       "periodic, anti-periodic or open)"},
      {"a side on no curve", "h\nbottom,zero\ntop,zero\nleft,zero\nright,zero\n",
       [](GridModel& m) { m.model.boundary.curves[1].edges.pop_back(); },
       "Bnd.csv: the boundary side from node 20 at (200, 75) mm to node 25 at (200, 100) mm lies "
       "on no named curve, so no condition holds it: put it in a physical curve in Gmsh and give "
       "that curve a row"},
      {"an edge inside the mesh", "h\nbottom,zero\ntop,zero\nleft,zero\nright,zero\n",
       [](GridModel& m) {
         // Indices 5 and 6 are reported as nodes 6 and 7: the left end of row 1 and its neighbour,
         // joined across the inside of the mesh.
         m.model.boundary.curves[0].edges.push_back({5, 6});
       },
       "Model.bnd: the edge from node 6 at (0, 25) mm to node 7 at (50, 25) mm of curve "
       "\"bottom\" is not a side of the mesh's boundary: it does not belong to this mesh; run "
       "sheetmesh again"},
      {"a node beyond the mesh", "h\nbottom,zero\ntop,zero\nleft,zero\nright,zero\n",
       [](GridModel& m) {
         // Index 99 is reported as node 100.
         m.model.boundary.curves[2].edges.push_back({3, 99});
       },
       "Model.bnd: curve \"top\" names node 100, beyond the mesh's 25 nodes: it does not belong "
       "to this mesh; run sheetmesh again"},
      {"two values at a corner", "h\nbottom,zero\ntop,prescribed,1,0,0\nleft,zero\nright,free\n",
       none,
       "Bnd.csv: the conditions ask two values of node 21 at (0, 100) mm: 1 and 0: make the "
       "conditions agree where their curves meet"},
      {"an anti-periodic tie against two equal values",
       "h\nbottom,zero\ntop,prescribed,1,0,0\nleft,anti-periodic,right\n",
       [](GridModel& m) { m.model.boundary.periodic = {LeftToRight(m.grid)}; },
       "Bnd.csv: the conditions ask two values of node 25 at (200, 100) mm: 1, and through "
       "periodic ties the opposite of the 1 of node 21 at (0, 100) mm: make the conditions agree "
       "where their curves meet"},
      {"a tie without Gmsh's pairs", "h\nbottom,zero\ntop,zero\nleft,periodic,right\n", none,
       "Bnd.csv:4:15: curve \"left\" is \"periodic\" with \"right\", but its node 1 at (0, 0) mm "
       "has no partner there: mesh the two curves with Gmsh's Periodic Curve, so that their "
       "nodes correspond"},
      {"the partner's row says otherwise",
       "h\nbottom,zero\ntop,zero\nleft,periodic,right\nright,anti-periodic,left\n",
       [](GridModel& m) { m.model.boundary.periodic = {LeftToRight(m.grid)}; },
       "Bnd.csv:5:1: curve \"right\" is tied to \"left\" by line 4 (\"periodic\"), and its own row "
       "says otherwise: give it the same condition naming \"left\", or leave its row out"},
      {"a tie to itself", "h\nbottom,zero\ntop,zero\nleft,periodic,left\nright,zero\n", none,
       "Bnd.csv:4:15: \"periodic\" ties curve \"left\" to itself"},
      {"an open curve that is no circle", "h\nbottom,zero\ntop,zero\nleft,zero\nright,open,1\n",
       none,
       "Bnd.csv:5:1: an open boundary is a circle about the origin, and curve \"right\" is not: "
       "its node 25 at (200, 100) mm and node 5 at (200, 0) mm lie at different distances from "
       "(0, 0)"},
  };
  // Every case builds the same grid; only the sheet and the change differ.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    GridModel made = AirGrid({.nx = 4, .ny = 4, .width = 0.2, .height = 0.1}, c.sheet);
    // Applied after AirGrid, so it edits the curves and pairs the model already holds.
    c.change(made);
    EXPECT_EQ(Failure(made.model), c.reason);
  }
}

}  // namespace
}  // namespace sheet
