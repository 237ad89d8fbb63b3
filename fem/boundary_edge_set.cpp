/*
 * Holds the out-of-line parts of the boundary edge set: the hash table for edges that do not fit
 * in a node's slots, and Edges(), which reads back both stores. Overflow toggles an edge in that
 * table. EdgeTable probes linearly and deletes by shifting entries back, so it needs no
 * tombstones. Edges() decodes each slot's index as its lower node and each hash entry's halves as
 * its two nodes, then sorts.
 */
#include "fem/boundary_edge_set.h"

#include <algorithm>
#include <bit>

namespace sheet {
namespace {

constexpr std::size_t kFirstTableSize = 1024;

}  // namespace

// For example, largest_node 9 gives 40 slots and slot_nodes_ 10.
BoundaryEdgeSet::BoundaryEdgeSet(std::uint32_t largest_node)
    : slots_((std::size_t{largest_node} + 1) * kSlotsPerNode, 0), slot_nodes_(largest_node + 1) {}

// A side whose lower node has no slots is stored here: the first sighting inserts it with its
// direction, and the second, either way round, removes it.
void BoundaryEdgeSet::Overflow(std::uint32_t lower, std::uint32_t higher, bool flipped) {
  if (others_.Remove(Key(lower, higher))) {
    --count_;
  } else {
    others_.Insert(Key(lower, higher) | (flipped ? kFlipped : 0));
    ++count_;
  }
}

bool BoundaryEdgeSet::EdgeTable::Remove(std::uint64_t key) {
  // This also covers a table that was never allocated, where slots_ is empty and the mask would
  // wrap.
  if (count_ == 0) return false;
  const std::size_t mask = slots_.size() - 1;
  std::size_t empty = Home(key);
  for (; slots_[empty] != 0; empty = (empty + 1) & mask) {
    if ((slots_[empty] & ~kFlipped) == key) break;
  }
  if (slots_[empty] == 0) return false;
  --count_;
  // The entries after the emptied slot that may move back into it do, so
  // that every entry stays reachable from its home.
  for (std::size_t next = (empty + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
    const std::size_t home = Home(slots_[next] & ~kFlipped);
    // It may move unless its home lies after the empty slot, up to it.
    if (((next - home) & mask) >= ((next - empty) & mask)) {
      slots_[empty] = slots_[next];
      empty = next;
    }
  }
  slots_[empty] = 0;
  return true;
}

void BoundaryEdgeSet::EdgeTable::Insert(std::uint64_t entry) {
  // The first insert allocates 1024 slots. The 256th insert still fits, since 256*4 = 1024; the
  // 257th doubles the table.
  if ((count_ + 1) * 4 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = Home(entry & ~kFlipped);
  while (slots_[at] != 0) at = (at + 1) & mask;
  slots_[at] = entry;
  ++count_;
}

void BoundaryEdgeSet::EdgeTable::Grow() {
  // The size stays a power of two, so the mask works and countr_zero is its log2: 1024 slots give
  // shift_ 54, a 10-bit home.
  std::vector<std::uint64_t> old(std::max<std::size_t>(2 * slots_.size(), kFirstTableSize), 0);
  old.swap(slots_);
  shift_ = 64 - std::countr_zero(slots_.size());
  const std::size_t mask = slots_.size() - 1;
  // Homes depend on shift_, so every entry is placed again; count_ is unchanged.
  for (const std::uint64_t entry : old) {
    if (entry == 0) continue;
    std::size_t at = Home(entry & ~kFlipped);
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = entry;
  }
}

std::vector<BoundaryEdge> BoundaryEdgeSet::Edges() const {
  std::vector<BoundaryEdge> edges;
  edges.reserve(count_);
  for (std::size_t at = 0; at < slots_.size(); ++at) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0) continue;
    const auto lower = static_cast<std::uint32_t>(at / kSlotsPerNode);
    const std::uint32_t higher = slot & ~kFlippedBit;
    edges.push_back((slot & kFlippedBit) != 0 ? BoundaryEdge{higher, lower}
                                              : BoundaryEdge{lower, higher});
  }
  for (const std::uint64_t entry : others_.slots()) {
    if (entry == 0) continue;
    // The mask drops kFlipped. For example, kFlipped | 5 << 32 | 9 yields the edge 9 to 5.
    const auto lower = static_cast<std::uint32_t>(entry >> 32 & 0x7FFFFFFF);
    const auto higher = static_cast<std::uint32_t>(entry);
    edges.push_back((entry & kFlipped) != 0 ? BoundaryEdge{higher, lower}
                                            : BoundaryEdge{lower, higher});
  }
  // Sorting gives an order that does not depend on where the edges were stored.
  std::sort(edges.begin(), edges.end(), [](const BoundaryEdge& a, const BoundaryEdge& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  });
  return edges;
}

}  // namespace sheet
