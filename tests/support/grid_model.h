// A small structured model for the sheetview tests: Model.msh of a grid of
// nx by ny cells over [0, width] x [0, height], every cell one quadrilateral
// (element number j * nx + i + 1 for cell column i, row j from the bottom),
// or with `triangles` two triangles per cell in odd columns; each cell's
// region chosen by the caller. Results are written by make_results from a
// description built here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/output_file.h"
#include "formats/model_msh_writer.h"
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
    std::string text;
    OutputFile out(&text, "Model.msh");
    const std::string header[3] = {"grid", "for sheetview", "units mm"};
    WriteModelMshHead(out, header, static_cast<std::uint32_t>(ElementCount()),
                      static_cast<std::uint32_t>(NodeCount()));
    for (int j = 0; j <= ny; ++j) {
      for (int i = 0; i <= nx; ++i) {
        WriteModelMshNode(out, static_cast<std::uint32_t>(Node(i, j)), X(i), Y(j), 6);
      }
    }
    WriteModelMshNodesEnd(out);
    std::uint32_t element = 0;
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        const auto a = static_cast<std::uint32_t>(Node(i, j));
        const auto b = static_cast<std::uint32_t>(Node(i + 1, j));
        const auto c = static_cast<std::uint32_t>(Node(i + 1, j + 1));
        const auto d = static_cast<std::uint32_t>(Node(i, j + 1));
        const std::int32_t in_region = region(i, j);
        if (triangles && i % 2 == 1) {
          const std::uint32_t first[3] = {a, b, c}, second[3] = {a, c, d};
          WriteModelMshElement(out, ++element, in_region, first, 3);
          WriteModelMshElement(out, ++element, in_region, second, 3);
        } else {
          const std::uint32_t quadrilateral[4] = {a, b, c, d};
          WriteModelMshElement(out, ++element, in_region, quadrilateral, 4);
        }
      }
    }
    WriteModelMshEnd(out);
    out.Close();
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
