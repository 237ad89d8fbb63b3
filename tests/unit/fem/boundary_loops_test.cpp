// The boundary of small meshes made of grids of unit cells, as quadrilaterals
// and as triangles: which loops are found, which is the outline and which
// are holes or separate parts, in every order of the elements, from the
// edges that BoundaryEdgeSet gathers (in their nodes' slots, and all in the
// hash table beside them) and from those FindBoundarySides finds in memory
// with elements going either way round; and the side of three elements that
// FindBoundarySides refuses.
#include "fem/boundary_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fem/boundary_edge_set.h"
#include "fem/boundary_sides.h"
#include "fem/node_elements.h"
#include "tests/unit/fem/test_meshes.h"

namespace sheet {
namespace {

using testing::AddGrid;
using testing::TestMesh;

// With a slot for every node, or (`slots` false) with every edge in the
// hash table beside the slots.
MeshBoundary Trace(const TestMesh& mesh, bool slots = true) {
  BoundaryEdgeSet set(slots ? static_cast<std::uint32_t>(mesh.points.size()) : 0);
  for (const auto& element : mesh.elements) {
    set.AddElement(element.data(), static_cast<int>(element.size()));
  }
  set.Flush();
  const std::vector<BoundaryEdge> edges = set.Edges();
  const std::vector<std::uint32_t> nodes = BoundaryNodes(edges);
  std::vector<PlanePoint> points;
  for (const std::uint32_t node : nodes) points.push_back(mesh.points[node - 1]);
  return TraceBoundary(edges, nodes, points);
}

// The same mesh held in memory (nodes from 0), every other element turned
// clockwise, its boundary found through which elements hold each node; the
// loops' nodes numbered from 1 again.
MeshBoundary TraceSides(const TestMesh& mesh) {
  std::vector<PlaneElement> elements;
  for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
    PlaneElement element;
    element.node_count = static_cast<int>(mesh.elements[e].size());
    for (int k = 0; k < element.node_count; ++k) {
      element.nodes[k] = static_cast<std::int32_t>(mesh.elements[e][k] - 1);
    }
    if (e % 2 == 1) std::swap(element.nodes[1], element.nodes[element.node_count - 1]);
    elements.push_back(element);
  }
  const NodeElements node_elements(mesh.points.size(), elements);
  BoundarySides sides = FindBoundarySides(mesh.points, elements, node_elements);
  EXPECT_FALSE(sides.overlap);
  for (BoundaryEdge& edge : sides.edges) edge = {edge.from + 1, edge.to + 1};
  const std::vector<std::uint32_t> nodes = BoundaryNodes(sides.edges);
  std::vector<PlanePoint> points;
  for (const std::uint32_t node : nodes) points.push_back(mesh.points[node - 1]);
  return TraceBoundary(sides.edges, nodes, points);
}

struct Loop {
  std::uint32_t node;
  std::size_t edges;
  double area;
  friend bool operator==(const Loop&, const Loop&) = default;
};

std::vector<Loop> Loops(const std::vector<BoundaryLoop>& loops) {
  std::vector<Loop> plain;
  for (const BoundaryLoop& loop : loops) plain.push_back({loop.node, loop.edges, loop.area});
  return plain;
}

std::ostream& operator<<(std::ostream& out, const Loop& loop) {
  return out << "{node " << loop.node << ", " << loop.edges << " edges, area " << loop.area << "}";
}

struct BoundaryCase {
  const char* label;
  TestMesh (*make)(bool triangles);
  std::vector<Loop> outlines;
  std::vector<Loop> holes;
};

const BoundaryCase kCases[] = {
    {"a square",
     [](bool triangles) {
       TestMesh mesh;
       AddGrid(mesh, 2, 2, 0, 0, triangles);
       return mesh;
     },
     {{1, 8, 4}},
     {}},
    // Nodes 1 to 16, four a row; the hole's corners are 6, 7, 11 and 10.
    {"a square with a square hole",
     [](bool triangles) {
       TestMesh mesh;
       AddGrid(mesh, 3, 3, 0, 0, triangles, {{1, 1}});
       return mesh;
     },
     {{1, 12, 9}},
     {{6, 4, -1}}},
    // Nodes five a row: the holes touch at node 13, each keeps its own loop.
    {"two holes touching at a corner",
     [](bool triangles) {
       TestMesh mesh;
       AddGrid(mesh, 4, 4, 0, 0, triangles, {{1, 1}, {2, 2}});
       return mesh;
     },
     {{1, 16, 16}},
     {{7, 4, -1}, {13, 4, -1}}},
    // The hole touches the notch at the corner, at node 6: the outline
    // passes there and goes round the notch, the hole is a loop of its own.
    {"a hole touching the outline at a node",
     [](bool triangles) {
       TestMesh mesh;
       AddGrid(mesh, 3, 3, 0, 0, triangles, {{0, 0}, {1, 1}});
       return mesh;
     },
     {{2, 12, 8}},
     {{6, 4, -1}}},
    // Two meshes apart: the larger is the outline, the other a separate part.
    {"two separate islands",
     [](bool triangles) {
       TestMesh mesh;
       AddGrid(mesh, 1, 1, 5, 0, triangles);
       AddGrid(mesh, 2, 2, 0, 0, triangles);
       return mesh;
     },
     {{5, 8, 4}, {1, 4, 1}},
     {}},
    // Two squares that share a corner node make one figure-eight outline.
    {"two squares touching at a corner",
     [](bool triangles) {
       TestMesh mesh;
       AddGrid(mesh, 2, 2, 0, 0, triangles, {{1, 0}, {0, 1}});
       return mesh;
     },
     {{1, 8, 2}},
     {}},
    // An island inside a hole: the island is a part of its own, the hole
    // around it stays a hole.
    {"an island in a hole",
     [](bool triangles) {
       TestMesh mesh;
       AddGrid(mesh, 5, 5, 0, 0, triangles,
               {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {2, 2}});
       AddGrid(mesh, 1, 1, 2.25, 2.25, triangles);
       return mesh;
     },
     {{1, 20, 25}, {37, 4, 1}},
     {{8, 12, -9}}},
};

// Either gatherer of the edges, in every order of the elements, the
// elements either way round for the one that takes them so.
TEST(BoundaryLoops, FindsTheOutlineHolesAndSeparatePartsInEveryElementOrder) {
  for (const BoundaryCase& c : kCases) {
    for (const bool triangles : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (triangles ? ", triangles" : ", quadrilaterals"));
      TestMesh mesh = c.make(triangles);
      std::mt19937 random(7);
      for (int order = 0; order < 6; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        for (const bool slots : {true, false}) {
          const MeshBoundary boundary = Trace(mesh, slots);
          EXPECT_EQ(Loops(boundary.outlines), c.outlines);
          EXPECT_EQ(Loops(boundary.holes), c.holes);
        }
        const MeshBoundary from_sides = TraceSides(mesh);
        EXPECT_EQ(Loops(from_sides.outlines), c.outlines);
        EXPECT_EQ(Loops(from_sides.holes), c.holes);
        std::shuffle(mesh.elements.begin(), mesh.elements.end(), random);
      }
    }
  }
}

TEST(BoundaryLoops, EmptyMeshHasNoLoops) { EXPECT_TRUE(Trace(TestMesh{}).outlines.empty()); }

// A side that three elements have is where they overlap: the first such
// side by node, as its lowest-numbered element goes along it.
TEST(BoundarySides, NamesASideOfThreeElements) {
  const std::vector<PlanePoint> points = {{0, 0}, {1, 0}, {0.5, 1}, {0.5, -1}, {0.6, 0.8}};
  const std::vector<PlaneElement> elements = {
      {3, {0, 1, 2, 0}, 0}, {3, {1, 0, 3, 0}, 0}, {3, {0, 1, 4, 0}, 0}};
  const NodeElements node_elements(points.size(), elements);
  const BoundarySides sides = FindBoundarySides(points, elements, node_elements);
  ASSERT_TRUE(sides.overlap);
  EXPECT_TRUE(sides.edges.empty());
  EXPECT_EQ(sides.overlapping.from, 0);
  EXPECT_EQ(sides.overlapping.to, 1);
  EXPECT_EQ(sides.overlapping.elements, 3u);
}

}  // namespace
}  // namespace sheet
