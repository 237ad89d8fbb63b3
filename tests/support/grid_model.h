// A small structured model for the sheetview tests: Model.msh of a grid of
// nx by ny cells over [0, width] x [0, height], every cell one quadrilateral
// (element number j * nx + i + 1 for cell column i, row j from the bottom),
// or with `triangles` two triangles per cell in odd columns; each cell's
// region chosen by the caller. Results are written by make_results from a
// description built here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_dir.h"

namespace sheet::testing {

struct GridModel {
  int nx = 10;
  int ny = 4;
  double width = 100.0;
  double height = 40.0;
  bool triangles = false;
  std::function<int(int i, int j)> region = [](int, int) { return 1; };

  int NodeCount() const { return (nx + 1) * (ny + 1); }
  int ElementCount() const { return nx * ny + (triangles ? (nx / 2) * ny : 0); }
  int Node(int i, int j) const { return j * (nx + 1) + i + 1; }  // corner (i, j)
  double X(int i) const { return width * i / nx; }
  double Y(int j) const { return height * j / ny; }

  std::string Mesh() const {
    std::string text = "grid\r\nfor sheetview\r\nunits mm\r\n";
    text += std::to_string(ElementCount()) + "," + std::to_string(NodeCount()) + "\r\nNodes\r\n";
    for (int j = 0; j <= ny; ++j) {
      for (int i = 0; i <= nx; ++i) {
        text += std::to_string(Node(i, j)) + "," + std::to_string(X(i)) + "," +
                std::to_string(Y(j)) + ",0\r\n";
      }
    }
    text += "End of nodes\r\nElements\r\n";
    int element = 0;
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const std::string a = std::to_string(Node(i, j)), b = std::to_string(Node(i + 1, j)),
                          c = std::to_string(Node(i + 1, j + 1)),
                          d = std::to_string(Node(i, j + 1));
        const std::string region = std::to_string(this->region(i, j));
        if (triangles && i % 2 == 1) {
          text +=
              std::to_string(++element) + ",203," + region + "," + a + "," + b + "," + c + ",0\r\n";
          text +=
              std::to_string(++element) + ",203," + region + "," + a + "," + c + "," + d + ",0\r\n";
        } else {
          text += std::to_string(++element) + ",204," + region + "," + a + "," + b + "," + c + "," +
                  d + ",0\r\n";
        }
      }
    }
    return text;
  }
};

// Writes the four result files into dir from a make_results description.
inline RunResult WriteResults(const TempDir& dir, const std::string& description) {
  dir.Write("results.txt", description);
  return RunIn(dir.path(), std::string(TOOLS_DIR) + "/make_results", {dir / "results.txt"});
}

// Every node's value given by `value` of its corner (i, j); element k's
// vector given by `vector(k)`, with a centre and a volume each.
inline std::string GridResults(const GridModel& grid,
                               const std::function<double(int i, int j)>& value,
                               const std::function<std::vector<double>(int k)>& vector) {
  std::string text;
  for (int j = 0; j <= grid.ny; ++j) {
    for (int i = 0; i <= grid.nx; ++i) {
      text += "node " + std::to_string(grid.Node(i, j)) + " " + std::to_string(value(i, j)) + "\n";
    }
  }
  text += "node 0\n";
  for (int k = 1; k <= grid.ElementCount(); ++k) {
    const std::vector<double> v = vector(k);
    text += "element " + std::to_string(k) + " " + std::to_string(v[0]) + " " +
            std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
    text += "centre " + std::to_string(k) + " 0 0 0\nvolume " + std::to_string(k) + " 1e-6\n";
  }
  return text + "element 0\n";
}

}  // namespace sheet::testing
