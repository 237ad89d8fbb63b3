// CurveEdges: the edges of the physical curves, as Model.bnd holds them.
//
// The first pass gathers the 2-node lines of the physical curves (few: they
// lie on curves, not in surfaces). Once the nodes are numbered, Prepare()
// files each line's edge by its two Model.msh node numbers; the second pass
// hands over every element as it writes it, counter-clockwise, and each of
// its sides that is a curve's edge is counted and takes the side's
// direction, so that its element lies on its left. A curve's edge must end
// up a side of exactly one element: on the outline of the mesh or a hole's
// edge. The lookup costs a bit per node, and is skipped for a side whose
// nodes are not both on a curve.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "fem/edge_key.h"
#include "formats/model_boundary.h"
#include "mesh/gmsh_element.h"
#include "mesh/gmsh_node_table.h"

namespace sheet {

// A curve's edge that is not a side of one element only.
struct CurveEdgeFault {
  std::int64_t curve = 0;          // the physical curve's tag
  const GmshLine* line = nullptr;  // its line element
  std::uint32_t sides = 0;         // of how many elements it is a side
};

class CurveEdges {
 public:
  // A line of the first pass in the physical curve `curve`, in file order;
  // the line must outlive this.
  void Add(const GmshLine& line, std::int64_t curve);
  bool empty() const { return curves_.empty(); }
  // The physical curves' tags, in increasing order.
  std::vector<std::int64_t> Tags() const;
  // The lines of each physical curve.
  const std::map<std::int64_t, std::vector<const GmshLine*>>& curves() const { return curves_; }

  // After the nodes are numbered; every line's nodes are in `nodes`.
  void Prepare(const GmshNodeTable& nodes, std::uint32_t node_count);
  // An element of Model.msh, its node numbers counter-clockwise.
  void AddElement(const std::uint32_t* numbers, int count) {
    for (int k = 0; k < count; ++k) {
      const std::uint32_t a = numbers[k];
      const std::uint32_t b = numbers[k + 1 == count ? 0 : k + 1];
      if (on_curve_[a] && on_curve_[b]) [[unlikely]] {
        CountSide(a, b);
      }
    }
  }

  // After the last element: the first edge, in curve order, that is not a
  // side of one element only.
  std::optional<CurveEdgeFault> FirstFault() const;
  // The curves' edges, named `names` (by tag, fit for the file).
  std::vector<BoundaryCurve> Curves(const std::map<std::int64_t, std::string>& names) const;

 private:
  struct Side {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::uint32_t count = 0;
  };
  void CountSide(std::uint32_t a, std::uint32_t b);

  std::map<std::int64_t, std::vector<const GmshLine*>> curves_;  // by physical curve
  std::unordered_map<const GmshLine*, std::uint32_t> line_side_;
  std::unordered_map<std::uint64_t, std::uint32_t> side_index_;
  std::vector<Side> sides_;
  std::vector<bool> on_curve_;  // by node number
};

}  // namespace sheet
