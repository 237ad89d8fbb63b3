/*
 * Sorts the nodes by tag, then picks one of three lookups for Find: direct, an index over the tag
 * span, or binary search. It also numbers the nodes that kept elements use.
 */
#include "mesh/gmsh_node_table.h"

#include <algorithm>

namespace sheet {
namespace {

bool ByTag(const GmshNode& a, const GmshNode& b) { return a.tag < b.tag; }

}  // namespace

std::optional<std::uint64_t> GmshNodeTable::Index() {
  // Gmsh writes its nodes in increasing tag order, usually: sort only when not.
  if (!std::is_sorted(nodes_.begin(), nodes_.end(), ByTag)) {
    std::sort(nodes_.begin(), nodes_.end(), ByTag);
  }
  const auto twice =
      std::adjacent_find(nodes_.begin(), nodes_.end(),
                         [](const GmshNode& a, const GmshNode& b) { return a.tag == b.tag; });
  // Returns before numbers_ is sized, so the table must not be used after a repeated tag.
  if (twice != nodes_.end()) return twice->tag;
  numbers_.assign(nodes_.size(), 0);
  // An empty table leaves span_ at 0 and searched_ off, so Find returns kNotFound for every tag.
  if (nodes_.empty()) return std::nullopt;

  first_tag_ = nodes_.front().tag;
  const std::uint64_t span = nodes_.back().tag - first_tag_ + 1;  // no overflow: distinct tags
  const std::uint64_t count = nodes_.size();
  // Tags 5 to 9 give span 5 for 5 nodes, so a node's slot is simply tag − 5.
  if (span == count) {
    contiguous_ = true;
    span_ = span;
  } else if (span / 2 <= count) {
    index_.assign(static_cast<std::size_t>(span), kNotFound);
    for (std::uint32_t slot = 0; slot < count; ++slot) {
      index_[static_cast<std::size_t>(nodes_[slot].tag - first_tag_)] = slot;
    }
    span_ = span;
  } else {
    searched_ = true;
  }
  return std::nullopt;
}

std::uint32_t GmshNodeTable::Search(std::uint64_t tag) const {
  const auto found = std::lower_bound(
      nodes_.begin(), nodes_.end(), tag,
      [](const GmshNode& node, std::uint64_t wanted) { return node.tag < wanted; });
  if (found == nodes_.end() || found->tag != tag) return kNotFound;
  return static_cast<std::uint32_t>(found - nodes_.begin());
}

std::uint32_t GmshNodeTable::NumberUsed() {
  std::uint32_t count = 0;
  // Slots are in tag order after Index, so numbers rise with tags. For example, used slots 0, 2
  // and 3 get 1, 2 and 3.
  for (std::uint32_t& number : numbers_) {
    if (number != 0) number = ++count;
  }
  return count;
}

}  // namespace sheet
