// GmshNodeTable: the nodes of a Gmsh file, found by their tags. Gmsh's tags
// may have gaps and come in any order, so a tag is never an index as it
// stands: the table is sorted by tag once all nodes are in, and a tag is then
// found directly when the tags run without gaps, through an index when they
// are dense, and by binary search otherwise.
//
// Per node it holds the tag, the three coordinates and its number in
// Model.msh (0 while no kept element uses it): 36 bytes, and at most 8 more
// for the index of dense tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sheet {

struct GmshNode {
  std::uint64_t tag = 0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

class GmshNodeTable {
 public:
  static constexpr std::uint32_t kNotFound = UINT32_MAX;
  // The most nodes a table takes: slots are 32-bit, kNotFound aside.
  static constexpr std::uint64_t kMostNodes = UINT32_MAX - 1;

  // Before Index(): nodes in file order. A node may get its coordinates
  // after its tag (MSH 4.1 gives a block's tags first); `index` counts the
  // nodes added, from 0.
  void Reserve(std::size_t count) { nodes_.reserve(count); }
  void Add(std::uint64_t tag, double x, double y, double z) { nodes_.push_back({tag, x, y, z}); }
  void SetCoordinates(std::size_t index, double x, double y, double z) {
    nodes_[index].x = x;
    nodes_[index].y = y;
    nodes_[index].z = z;
  }
  std::size_t size() const { return nodes_.size(); }

  // After the last node: sorts the nodes by tag and prepares the lookup.
  // Returns a tag that appears twice, if one does (the table is then unusable).
  std::optional<std::uint64_t> Index();

  // The slot of the node with that tag, or kNotFound.
  std::uint32_t Find(std::uint64_t tag) const {
    const std::uint64_t k = tag - first_tag_;
    if (k < span_) return contiguous_ ? static_cast<std::uint32_t>(k) : index_[k];
    return searched_ ? Search(tag) : kNotFound;
  }

  const GmshNode& node(std::uint32_t slot) const { return nodes_[slot]; }

  void MarkUsed(std::uint32_t slot) { numbers_[slot] = 1; }
  bool used(std::uint32_t slot) const { return numbers_[slot] != 0; }
  // Numbers the used nodes 1, 2, ... in increasing tag order; returns how many.
  std::uint32_t NumberUsed();
  // The node's number in Model.msh (after NumberUsed), 0 when unused.
  std::uint32_t number(std::uint32_t slot) const { return numbers_[slot]; }

 private:
  std::uint32_t Search(std::uint64_t tag) const;

  std::vector<GmshNode> nodes_;  // by tag, once indexed
  std::vector<std::uint32_t> numbers_;
  std::vector<std::uint32_t> index_;  // dense tags with gaps: slot by tag - first_tag_
  std::uint64_t first_tag_ = 0;
  std::uint64_t span_ = 0;  // tags first_tag_ .. first_tag_ + span_ - 1 found directly
  bool contiguous_ = false;
  bool searched_ = false;
};

}  // namespace sheet
