// The boundary of small meshes made of grids of unit cells, as quadrilaterals
// and as triangles: which loops are found, which is the outline and which
// are holes or separate parts, in every order of the elements, with the
// edges in their nodes' slots and all in the hash table beside them; and the
// edges left against a plain count of the edges, on a grid large enough to
// make the hash table grow and move its entries, and on a fan that fills its
// centre's slots.
#include "mesh/boundary_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace sheet {
namespace {

struct TestMesh {
  std::vector<PlanePoint> points;  // node n at points[n - 1]
  std::vector<std::vector<std::uint32_t>> elements;
};

// A grid of `columns` x `rows` unit cells with its lower left corner at
// (x, y), the cells of `missing` ((column, row) pairs) left out; nodes
// numbered row by row after those already in `mesh`. Each cell is a
// counter-clockwise quadrilateral, or two triangles.
void AddGrid(TestMesh& mesh, int columns, int rows, double x, double y, bool triangles,
             const std::set<std::pair<int, int>>& missing = {}) {
  const auto first = static_cast<std::uint32_t>(mesh.points.size() + 1);
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) mesh.points.push_back({x + i, y + j});
  }
  const auto node = [&](int i, int j) {
    return first + static_cast<std::uint32_t>(j * (columns + 1) + i);
  };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      if (missing.count({i, j}) != 0) continue;
      const std::uint32_t a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1),
                          d = node(i, j + 1);
      if (triangles) {
        mesh.elements.push_back({a, b, c});
        mesh.elements.push_back({a, c, d});
      } else {
        mesh.elements.push_back({a, b, c, d});
      }
    }
  }
}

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
        std::shuffle(mesh.elements.begin(), mesh.elements.end(), random);
      }
    }
  }
}

TEST(BoundaryLoops, KeepsEachBoundaryEdgeTheWayItsElementGoes) {
  TestMesh mesh;
  AddGrid(mesh, 1, 1, 0, 0, false);
  BoundaryEdgeSet set(4);
  set.AddElement(mesh.elements[0].data(), 4);
  set.Flush();
  set.Flush();  // takes nothing twice
  EXPECT_EQ(set.Edges(), (std::vector<BoundaryEdge>{{1, 2}, {2, 4}, {3, 1}, {4, 3}}));
  // The same edges the other way round cancel them; a side from a node to
  // itself is no edge.
  const std::uint32_t reversed[4] = {1, 3, 4, 2};
  set.AddElement(reversed, 4);
  set.Flush();
  set.AddSide(5, 5);
  EXPECT_EQ(set.size(), 0u);
  EXPECT_TRUE(set.Edges().empty());
  EXPECT_TRUE(Trace(TestMesh{}).outlines.empty());
}

// A fan of `count` triangles around node 1: every side from the centre has
// node 1 as its lower node, and in a random order more of them wait at once
// than its slots hold.
TestMesh Fan(int count) {
  TestMesh mesh;
  mesh.points.push_back({0, 0});
  for (int k = 0; k < count; ++k) {
    const double angle = 2 * 3.141592653589793 * k / count;
    mesh.points.push_back({std::cos(angle), std::sin(angle)});
  }
  for (int k = 0; k < count; ++k) {
    mesh.elements.push_back(
        {1, static_cast<std::uint32_t>(2 + k), static_cast<std::uint32_t>(2 + (k + 1) % count)});
  }
  return mesh;
}

// The edges that one element only has, counted plainly, sorted.
std::vector<BoundaryEdge> EdgesOfOneElement(const TestMesh& mesh) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> count;
  const auto each_side = [&](auto&& take) {
    for (const auto& element : mesh.elements) {
      for (std::size_t k = 0; k < element.size(); ++k) {
        take(element[k], element[(k + 1) % element.size()]);
      }
    }
  };
  each_side([&](std::uint32_t a, std::uint32_t b) { ++count[{std::min(a, b), std::max(a, b)}]; });
  std::vector<BoundaryEdge> edges;
  each_side([&](std::uint32_t a, std::uint32_t b) {
    if (count[{std::min(a, b), std::max(a, b)}] == 1) edges.push_back({a, b});
  });
  std::sort(edges.begin(), edges.end(), [](const BoundaryEdge& x, const BoundaryEdge& y) {
    return std::pair(x.from, x.to) < std::pair(y.from, y.to);
  });
  return edges;
}

// Elements in a random order: a grid of 2 x 150 x 150 triangles, whose
// waiting sides fill the hash table (without slots) far beyond its first
// size, each second side taking one out from among others of the same home;
// and a fan whose centre has more waiting edges than slots.
TEST(BoundaryLoops, LeavesExactlyTheEdgesOfOneElement) {
  TestMesh grid;
  AddGrid(grid, 150, 150, 0, 0, true);
  const struct {
    const char* label;
    TestMesh mesh;
    std::size_t boundary;
    std::size_t most_waiting;  // at least
  } cases[] = {
      {"grid", grid, 600, 20000},
      {"fan", Fan(60), 60, 20},
  };
  for (const auto& c : cases) {
    for (const bool slots : {true, false}) {
      SCOPED_TRACE(std::string(c.label) + (slots ? ", with slots" : ", without slots"));
      TestMesh mesh = c.mesh;
      std::mt19937 random(11);
      std::shuffle(mesh.elements.begin(), mesh.elements.end(), random);
      BoundaryEdgeSet set(slots ? static_cast<std::uint32_t>(mesh.points.size()) : 0);
      std::size_t most = 0;
      for (const auto& element : mesh.elements) {
        set.AddElement(element.data(), static_cast<int>(element.size()));
        most = std::max(most, set.size());
      }
      set.Flush();
      const std::vector<BoundaryEdge> expected = EdgesOfOneElement(mesh);
      EXPECT_GE(most, c.most_waiting);
      EXPECT_EQ(set.size(), c.boundary);
      EXPECT_EQ(expected.size(), c.boundary);
      EXPECT_EQ(set.Edges(), expected);
    }
  }
}

}  // namespace
}  // namespace sheet
