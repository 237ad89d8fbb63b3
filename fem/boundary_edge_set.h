// The boundary edges of a mesh of triangles and quadrilaterals, gathered
// from its elements as they stream past: the edges that one element only has
// (an edge is a pair of node numbers, either way round), each the way its
// element goes. sheetmesh gathers them while it writes Model.msh, without
// holding the elements; fem/boundary_loops.h chains them into loops.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sheet {

struct BoundaryEdge {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  friend bool operator==(const BoundaryEdge&, const BoundaryEdge&) = default;
};

// The sides of the elements, taken one element at a time: a side waits until
// another element has the same edge, either way round, and both go. What is
// left at the end are the boundary edges, each the way its element goes (an
// edge of three elements, which elements that do not overlap never have, is
// left too).
//
// A waiting edge is kept with its lower node, in that node's four slots of
// one table by node number: one look at one place per side, whatever the
// order of the elements. (Gmsh writes the elements of a Delaunay mesh in an
// order far from their places: a quarter of the edges may wait at once.) The
// few edges of a node whose slots are full wait in a hash table beside it.
// Memory is 16 bytes a node, none per side.
//
// In such an order nearly every look at a node's slots waits for memory. An
// element therefore waits too, for kLookAhead more elements, while the
// processor fetches the slots its sides will look at; the waits overlap.
class BoundaryEdgeSet {
 public:
  static constexpr int kLookAhead = 8;

  // Node numbers are below 2^31, as those of Model.msh are; the table has
  // slots for the nodes 0 to `largest_node` (others wait in the hash table).
  explicit BoundaryEdgeSet(std::uint32_t largest_node = 0);

  // `nodes` holds `count` (3 or 4) node numbers, in the element's order. Its
  // sides are taken once kLookAhead more elements have come, or at Flush().
  void AddElement(const std::uint32_t* nodes, int count) {
    QueuedElement& queued = queue_[queue_next_];
    if (queued.count != 0) AddSides(queued.nodes, queued.count);
    queued.count = count;
    for (int k = 0; k < count; ++k) {
      queued.nodes[k] = nodes[k];
      const std::uint32_t lower = std::min(nodes[k], nodes[k + 1 < count ? k + 1 : 0]);
      if (lower < slot_nodes_) __builtin_prefetch(&slots_[std::size_t{lower} * kSlotsPerNode], 1);
    }
    queue_next_ = (queue_next_ + 1) % kLookAhead;
  }
  // Takes the sides of the elements still waiting.
  void Flush() {
    for (QueuedElement& queued : queue_) {
      if (queued.count != 0) AddSides(queued.nodes, queued.count);
      queued.count = 0;
    }
  }
  // A side from one node to another; a side from a node to itself is no edge.
  void AddSide(std::uint32_t from, std::uint32_t to) {
    if (from == to) [[unlikely]] {
      return;
    }
    const bool flipped = from > to;
    const std::uint32_t lower = flipped ? to : from;
    const std::uint32_t higher = flipped ? from : to;
    if (lower >= slot_nodes_) [[unlikely]] {
      return Overflow(lower, higher, flipped);
    }
    std::uint32_t* slots = &slots_[std::size_t{lower} * kSlotsPerNode];
    for (int k = 0; k < kSlotsPerNode; ++k) {
      if ((slots[k] & ~kFlippedBit) == higher) {
        slots[k] = 0;
        --count_;
        return;
      }
    }
    // An edge that waits in the hash table waits in none of the slots.
    if (!others_.empty()) [[unlikely]] {
      if (others_.Remove(Key(lower, higher))) {
        --count_;
        return;
      }
    }
    for (int k = 0; k < kSlotsPerNode; ++k) {
      if (slots[k] == 0) {
        slots[k] = flipped ? higher | kFlippedBit : higher;
        ++count_;
        return;
      }
    }
    others_.Insert(Key(lower, higher) | (flipped ? kFlipped : 0));
    ++count_;
  }

  // The edges waiting now (after Flush(): of every element).
  std::size_t size() const { return count_; }
  // The edges left, sorted by `from`, then `to`; Flush() first.
  std::vector<BoundaryEdge> Edges() const;

 private:
  struct QueuedElement {
    std::uint32_t nodes[4] = {0, 0, 0, 0};
    int count = 0;  // 0: none
  };
  void AddSides(const std::uint32_t* nodes, int count) {
    for (int k = 0; k + 1 < count; ++k) AddSide(nodes[k], nodes[k + 1]);
    AddSide(nodes[count - 1], nodes[0]);
  }

  static constexpr int kSlotsPerNode = 4;
  // A slot holds the higher node of an edge, with kFlippedBit set when the
  // side went from it; 0 when empty (a higher node is never 0).
  static constexpr std::uint32_t kFlippedBit = std::uint32_t{1} << 31;
  // The hash table holds an edge as lower node << 32 | higher node, with
  // kFlipped set likewise.
  static constexpr std::uint64_t kFlipped = std::uint64_t{1} << 63;
  static std::uint64_t Key(std::uint32_t lower, std::uint32_t higher) {
    return std::uint64_t{lower} << 32 | higher;
  }
  void Overflow(std::uint32_t lower, std::uint32_t higher, bool flipped);

  // Open addressing with linear probing, at most a quarter full, without
  // tombstones; 0 marks an empty slot. Allocated at its first edge.
  class EdgeTable {
   public:
    bool empty() const { return count_ == 0; }
    // Takes out the edge `key` (either way round); false when it is not in.
    bool Remove(std::uint64_t key);
    void Insert(std::uint64_t entry);
    const std::vector<std::uint64_t>& slots() const { return slots_; }

   private:
    // Fibonacci hashing: the top bits of the key times 2^64 over the golden
    // ratio.
    std::size_t Home(std::uint64_t key) const {
      return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15) >> shift_);
    }
    void Grow();

    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
    int shift_ = 64;  // 64 - log2 of the slot count
  };

  std::vector<std::uint32_t> slots_;  // kSlotsPerNode by node number
  std::uint32_t slot_nodes_ = 0;      // the nodes with slots: 0 to slot_nodes_ - 1
  EdgeTable others_;
  std::size_t count_ = 0;
  QueuedElement queue_[kLookAhead];
  int queue_next_ = 0;
};

}  // namespace sheet
