// Finds, in one pass over the element block, the element that holds each
// point of a query (view/field_query.h), and the weights of its nodes there.
// An element is compared with the points inside its bounding box only: the
// points are kept sorted along the axis on which they spread the most, so
// that each element costs two binary searches and a look at the few points
// in its range, and a line of many points across a large mesh stays one
// quick pass. A point on the edge between elements goes to the first of
// them in Model.msh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "formats/model_msh.h"
#include "view/field_query.h"

namespace sheet {

struct LocatedPoint {
  std::int64_t element = -1;  // the element's position in Model.msh from 0; -1: none
  int node_count = 0;
  std::array<std::int32_t, 4> nodes = {0, 0, 0, 0};  // node numbers, from 1
  std::array<double, 4> weights = {0.0, 0.0, 0.0, 0.0};
};

class PointLocator {
 public:
  explicit PointLocator(const std::vector<QueryPoint>& points);

  // Each element in the order of the mesh, with the node table (node k at
  // index k - 1; every node number of `element` names one of it).
  void Take(std::int64_t index, const MeshElement& element, const std::vector<MeshNode>& nodes);

  // Per point, in the order given.
  const std::vector<LocatedPoint>& located() const { return located_; }
  std::int64_t unlocated() const { return unlocated_; }

 private:
  const std::vector<QueryPoint>& points_;
  bool by_x_ = true;                  // sorted along x, else along y
  std::vector<std::uint32_t> order_;  // the points' indices along that axis
  std::vector<double> keys_;          // their coordinate along it, in that order
  std::vector<LocatedPoint> located_;
  std::int64_t unlocated_ = 0;
};

}  // namespace sheet
