// The boundary edges that BoundaryEdgeSet gathers from elements as they
// stream past: each the way its element goes, against a plain count of the
// edges, on a grid large enough to make the hash table grow and move its
// entries, and on a fan that fills its centre's slots.
#include "fem/boundary_edge_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/fem/test_meshes.h"

namespace sheet {
namespace {

using testing::AddGrid;
using testing::TestMesh;

TEST(BoundaryEdgeSet, KeepsEachBoundaryEdgeTheWayItsElementGoes) {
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
TEST(BoundaryEdgeSet, LeavesExactlyTheEdgesOfOneElement) {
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
