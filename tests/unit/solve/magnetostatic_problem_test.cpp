// The models the solve refuses, as its problem is set up or as it solves,
// each named in the file it came from with a message that points at the
// node, element, region or material: one table, each case a small model
// made in memory and changed in one way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/fatal_exit.h"
#include "solve/magnetostatic_problem.h"
#include "solve/magnetostatic_solve.h"
#include "solve/solver_model.h"
#include "tests/support/solver_models.h"

namespace sheet {
namespace {

using testing::SolverGrid;

// A 4 x 4 grid of 1 cm quadrilaterals of air with a current.
SolverModel AirSquare() {
  SolverModel model;
  // The 4 x 4 cells make 16 elements and 5 x 5 = 25 nodes, 1 cm apart; the cases below count on
  // these sizes, as in "beyond the 25 nodes" and "element 16", and their messages number elements
  // and nodes from 1 where the vectors count from 0.
  SolverGrid{.nx = 4, .ny = 4, .width = 0.04, .height = 0.04}.AddTo(model);
  // Messages call this material 4, its own number; regions refer to it by its place 0 in the list.
  model.materials = {testing::LinearMaterial(4)};
  // The single region is "region 1" in messages; its current is the model's only source.
  model.regions = {{.material = 0, .current = 100}};
  return model;
}

// "FILE: MESSAGE" of the solve's failure, or "solved".
std::string Failure(const SolverModel& model, const SolveOptions& options = {}) {
  // The problem is built inside the try, so a refusal while it is set up and one while it solves
  // both come back as text; an exception of any other type is not caught here and fails the test.
  try {
    const MagnetostaticProblem problem(model);
    SolveMagnetostatics(problem, options);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  // Reached only when neither the setup nor the solve threw.
  return "solved";
}

struct FailureCase {
  const char* what;
  // Changes the fresh model, and the options when a case needs them, in place before the solve.
  std::function<void(SolverModel&, SolveOptions&)> change;
  std::string reason;  // the whole text, or its start when it ends in "..."
};

TEST(MagnetostaticProblem, NamesWhatIsWrong) {
  // Cases whose message names the same element or node share it by design: the hole cases both
  // meet node 7, the convexity cases both name element 1.
  const FailureCase cases[] = {
      {"an element without area",
       [](SolverModel& m, SolveOptions&) {
         // The message expects element 3's nodes 0, 1 and 2 to lie on one line.
         m.elements[2] = {3, {0, 1, 2, 0}, 0};
       },
       "t-felm-data.txt: element 3 has no area: its nodes lie on one line"},
      {"a quadrilateral with a corner turned in",
       [](SolverModel& m, SolveOptions&) {
         // Node 7 sits at (10, 10) mm, the far corner of element 1's cell from (0, 0); moved to
         // (2, 2) mm it turns that corner inward.
         m.nodes[6] = {0.002, 0.002};
       },
       "t-felm-data.txt: element 1 is a quadrilateral that is not convex: mesh that region with "
       "triangles, or with better quadrilaterals"},
      {"a quadrilateral with a node twice",
       [](SolverModel& m, SolveOptions&) { m.elements[0].nodes[3] = m.elements[0].nodes[2]; },
       "t-felm-data.txt: element 1 is a quadrilateral that is not convex: mesh that region with "
       "triangles, or with better quadrilaterals"},
      {"an element of five nodes",
       [](SolverModel& m, SolveOptions&) { m.elements[5].node_count = 5; },
       "t-felm-data.txt: element 6 has 5 nodes: the solver takes triangles (3) and "
       "quadrilaterals (4)"},
      {"an element naming a node beyond the last",
       [](SolverModel& m, SolveOptions&) { m.elements[1].nodes[2] = 25; },
       "t-felm-data.txt: element 2 refers to node 26, beyond the 25 nodes"},
      {"an element in a region beyond the last",
       [](SolverModel& m, SolveOptions&) { m.elements[3].region = 1; },
       "t-felm-data.txt: element 4 is in region 2, beyond the 1 regions"},
      {"a hole in the middle",
       [](SolverModel& m, SolveOptions&) {
         // Cells (1, 1), (2, 1), (1, 2) and (2, 2) out: elements 6, 7, 10, 11.
         for (const int e : {10, 9, 6, 5}) m.elements.erase(m.elements.begin() + e);
       },
       "t-felm-data.txt: the mesh has a hole: node 7 at (10, 10) mm lies on its edge; the "
       "potential is held at zero on the outer boundary only, so fill the hole with elements (of "
       "air, if nothing else is there)"},
      // Its edge is a loop of its own, as sheetmesh traces it: held at zero
      // it would be a wall no flux crosses.
      {"a hole touching the outline at a node",
       [](SolverModel& m, SolveOptions&) {
         // Cells (0, 0) and (1, 1) out: elements 1 and 6; they meet at node 7.
         for (const int e : {5, 0}) m.elements.erase(m.elements.begin() + e);
       },
       "t-felm-data.txt: the mesh has a hole: node 7 at (10, 10) mm lies on its edge; the "
       "potential is held at zero on the outer boundary only, so fill the hole with elements (of "
       "air, if nothing else is there)"},
      {"a part apart from the rest",
       [](SolverModel& m, SolveOptions&) {
         // The extra cell adds nodes after the first 25 and one element after the first 16, 100 mm
         // to the right, touching nothing of the square.
         SolverGrid{.nx = 1, .ny = 1, .x0 = 0.1, .width = 0.0125, .height = 0.01}.AddTo(m);
         // The new element's node numbers start from 0 as the grid adds them, so they are shifted
         // by the 25 nodes already there to reach the new ones.
         for (std::size_t e = 16; e < m.elements.size(); ++e) {
           for (std::int32_t& node : m.elements[e].nodes) node += 25;
         }
       },
       "t-felm-data.txt: the mesh is in separate parts: node 26 at (100, 0) mm lies on the edge "
       "of a part outside the one around the rest; join the parts with elements (of air, if "
       "nothing else is there)"},
      {"an element twice",
       [](SolverModel& m, SolveOptions&) { m.elements.push_back(m.elements[5]); },
       "t-felm-data.txt: the side from node 8 to node 7 belongs to 3 elements: elements overlap "
       "there"},
      {"an element beyond a double's range",
       [](SolverModel& m, SolveOptions&) {
         // Node 25 is a corner of element 16; products of coordinates near 1e200 exceed a double's
         // range of about 1.8e308, so that area cannot be held.
         m.nodes[24] = {1e200, 1e200};
       },
       "t-felm-data.txt: element 16 is too large: its area is beyond the range of a double"},
      {"a node not at a finite position",
       [](SolverModel& m, SolveOptions&) { m.nodes[3].y = 1.0 / 0.0; },
       "t-node-data.txt: node 4 lies at (0.03, inf), not a finite position"},
      {"an axisymmetric model left of the axis",
       [](SolverModel& m, SolveOptions&) {
         m.axisymmetric = true;
         // Nodes lie at 0, 10, 20, 30 and 40 mm; shifted, the first two columns fall at -12.5 and
         // -2.5 mm, and node 1 is named first.
         for (PlanePoint& node : m.nodes) node.x -= 0.0125;
       },
       "t-node-data.txt: node 1 lies at x = -12.5 mm, left of the axis: an axisymmetric model "
       "lies at x >= 0"},
      {"a region without material",
       [](SolverModel& m, SolveOptions&) { m.regions[0].material = -1; },
       "t-prop-data.txt: region 1 has no material"},
      {"a region by its own number",
       [](SolverModel& m, SolveOptions&) {
         m.regions[0].material = -1;
         // With a number set, the message names the region by it rather than by its place.
         m.regions[0].number = 12;
       },
       "t-prop-data.txt: region 12 has no material"},
      {"a material without points",
       [](SolverModel& m, SolveOptions&) { m.materials[0].points.clear(); },
       "bh-table-data.txt: region 1 is of material 4, which has no B-H points"},
      {"a curve where B falls",
       [](SolverModel& m, SolveOptions&) {
         // Points are (H, B); B falls between the third and fourth.
         m.materials[0].points = {{0, 0}, {100, 1.0}, {200, 1.2}, {300, 1.1}};
       },
       "bh-table-data.txt: material 4: B must rise with H; B falls from 1.2 to 1.1 between "
       "points 3 and 4"},
      {"a curve where B stays",
       [](SolverModel& m, SolveOptions&) {
         m.materials[0].points = {{0, 0}, {100, 1.0}, {200, 1.0}};
       },
       "bh-table-data.txt: material 4: B must rise with H; B stays at 1 between points 2 and 3"},
      {"a curve where H stays",
       [](SolverModel& m, SolveOptions&) {
         m.materials[0].points = {{0, 0}, {100, 1.0}, {100, 1.2}};
       },
       "bh-table-data.txt: material 4: H must rise from point to point; H stays at 100 between "
       "points 2 and 3"},
      {"a linear material where B falls",
       [](SolverModel& m, SolveOptions&) {
         // A linear material needs only two points, and the same rise of B is asked of them.
         m.materials[0].points = {{0, 0}, {100, -1.0}};
       },
       "bh-table-data.txt: material 4: B must rise with H; B falls from 0 to -1 between points 1 "
       "and 2"},
      {"a curve that starts elsewhere than (0, 0)",
       [](SolverModel& m, SolveOptions&) {
         m.materials[0].points = {{10, 0.1}, {100, 1.0}, {200, 1.2}};
       },
       "bh-table-data.txt: material 4: the B-H curve must start at (0, 0), and its first point "
       "is (10, 0.1)"},
      {"a curve of (0, 0) alone",
       [](SolverModel& m, SolveOptions&) {
         m.materials[0].points = {{0, 0}};
       },
       "bh-table-data.txt: material 4: the B-H curve has the point (0, 0) alone; a linear "
       "material takes a second point (H, B), and a nonlinear one more points"},
      {"a magnet without direction",
       [](SolverModel& m, SolveOptions&) {
         m.materials.push_back(testing::MagnetMaterial(9, 1.2, 1.05));
         // The region's direction fields are left at their defaults, which the message reports as
         // (0, 0).
         m.regions[0] = {.material = 1, .remanence = 1.2};
       },
       "t-prop-data.txt: region 1 is a magnet whose direction (0, 0) has no length"},
      {"a magnet whose curve falls",
       [](SolverModel& m, SolveOptions&) {
         m.materials.push_back({9, true, {{-900000, 12000}, {0, 0}}});
         // A direction is given here, so the check that fails is the falling curve.
         m.regions[0] = {.material = 1, .magnet_d1 = 1, .remanence = 1.2};
       },
       "bh-table-data.txt: material 9: B must rise with H; B falls from 12000 to 0 between "
       "points 1 and 2"},
      {"a saturated model given one Newton step",
       [](SolverModel& m, SolveOptions& options) {
         // Iron and a current a thousand times the square's usual drive the model into saturation,
         // where one Newton step cannot reach the tolerance.
         m.materials[0] = testing::IronMaterial(4);
         m.regions[0].current = 1e5;
         options.max_iterations = 1;
       },
       "the Newton solve did not converge in 1 step: the relative residual is ..."},
  };
  // Each case starts from a new square and new options, so no change carries over into the next
  // case.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    SolverModel model = AirSquare();
    SolveOptions options;
    c.change(model, options);
    const std::string failure = Failure(model, options);
    // The residual's value is not fixed, so only the text before "..." is compared; a shorter
    // failure text gives a shorter substring and still fails to match.
    if (c.reason.ends_with("...")) {
      // The whole failure is printed when the start differs.
      EXPECT_EQ(failure.substr(0, c.reason.size() - 3), c.reason.substr(0, c.reason.size() - 3))
          << failure;
    } else {
      EXPECT_EQ(failure, c.reason);
    }
  }
}

// The names a failure gives are those of the files the model came from.
TEST(MagnetostaticProblem, NamesTheModelsFiles) {
  SolverModel model = AirSquare();
  // The file name set on the model replaces the default one in the message.
  model.files.elements = "elements.txt";
  // Two nodes is outside the three and four the solver takes, so the setup refuses the element.
  model.elements[0].node_count = 2;
  EXPECT_EQ(Failure(model),
            "elements.txt: element 1 has 2 nodes: the solver takes triangles (3) and "
            "quadrilaterals (4)");
}

}  // namespace
}  // namespace sheet
