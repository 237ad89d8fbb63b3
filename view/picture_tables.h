// What the picture holds of the model while it is drawn: a table of the nodes
// (x, y and the node value, three floats per node) and one B magnitude per
// element (a float), with their ranges. Elements are not held: each pass over
// Model.msh's element block draws them as they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/model_msh_reader.h"
#include "view/contours.h"
#include "view/mesh_pass.h"
#include "view/picture_layout.h"

namespace sheet {

struct PictureTables {
  std::vector<float> nodes;       // x, y, value of node 1, 2, ...; NaN until read
  std::vector<float> magnitudes;  // of element 1, 2, ...; empty without results
  std::vector<float> vectors;     // Bx, By of element 1, 2, ...; only for arrows
  ValueRange x, y;                // of the nodes with finite coordinates
  ValueRange values, magnitudes_range;
  bool element_without_result = false;
  bool node_without_result = false;

  Point2 Node(std::int32_t number) const {
    const std::size_t k = 3 * static_cast<std::size_t>(number - 1);
    return {nodes[k], nodes[k + 1]};
  }
  double Value(std::int32_t number) const {
    return nodes[3 * static_cast<std::size_t>(number - 1) + 2];
  }
  // The element's corners in pixels of the plot, into corners[0 .. node_count).
  void Corners(const MeshElement& element, const ModelTransform& fit, Point2* corners) const {
    for (int k = 0; k < element.node_count; ++k) corners[k] = fit(Node(element.nodes[k]));
  }
  // The element's node values, into values[0 .. node_count).
  void Values(const MeshElement& element, double* values) const {
    for (int k = 0; k < element.node_count; ++k) values[k] = Value(element.nodes[k]);
  }
  // Calls emit(a, b) for the pieces of the levels' lines through the element,
  // in pixels of the plot.
  template <typename Emit>
  void TraceLevels(const MeshElement& element, const ModelTransform& fit,
                   const std::vector<double>& levels, Emit&& emit) const {
    Point2 p[4];
    double v[4];
    Corners(element, fit, p);
    Values(element, v);
    ContourElement(p, v, element.node_count, levels, emit);
  }
};

// Reads the node block of `mesh` into the table.
PictureTables ReadNodeTable(MeshPass& mesh);

// Reads the four result files: the node values into the table, and the
// magnitude of each element's B, with `vectors` its x and y too. `mesh`
// gives the counts.
void ReadPictureResults(const MeshPass& mesh, PictureTables& tables, bool vectors);

}  // namespace sheet
