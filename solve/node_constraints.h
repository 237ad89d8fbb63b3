// What holds each node's potential: nothing (the node is free, an unknown of
// the Newton system), a value it is fixed at (zero on the outer boundary and
// the axis, a prescribed potential), or a tie to another node's potential
// with a sign (a periodic or anti-periodic boundary: the potential equal, or
// of opposite sign, at corresponding nodes). The unknowns are numbered from
// these (solve/unknown_numbering.h).
//
// Ties chain: a node tied to a node that is itself tied (a corner of two
// periodic pairs) follows both, signs multiplied. Resolve() reduces each node
// to a free root and a sign, or to a fixed value: a group of tied nodes is
// fixed when one of its nodes is, and held at zero when its ties close a
// loop of sign -1 (a node anti-periodic to itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sheet {

// Two conditions that ask different values of one node (directly, or
// through ties).
struct ConstraintConflict {
  std::int32_t node = 0, other = 0;  // fixed at `value`, `other_value`
  double value = 0, other_value = 0;
  int sign = 1;  // node's potential is sign x other's through the ties
};

class NodeConstraints {
 public:
  explicit NodeConstraints(std::size_t node_count = 0);

  void Hold(std::int32_t node) { Fix(node, 0.0); }
  // A later value for a node already fixed replaces the earlier one when
  // both agree; Resolve() reports a node fixed at two values.
  void Fix(std::int32_t node, double value);
  // node's potential = sign x to's.
  void Tie(std::int32_t node, std::int32_t to, int sign);

  // Finds each node's root and sign; the first conflict, if any.
  std::optional<ConstraintConflict> Resolve();

  std::size_t node_count() const { return parent_.size(); }
  bool has_ties() const { return has_ties_; }
  bool has_values() const { return has_values_; }
  // After Resolve(): whether the node's potential is fixed, and at what; else
  // its root (a free node, its own root when untied) and the sign to it.
  bool fixed(std::int32_t node) const { return fixed_[Index(node)] != 0; }
  double value(std::int32_t node) const { return values_.empty() ? 0.0 : values_[Index(node)]; }
  std::int32_t root(std::int32_t node) const { return parent_[Index(node)]; }
  int sign(std::int32_t node) const { return negative_[Index(node)] != 0 ? -1 : 1; }

 private:
  static std::size_t Index(std::int32_t node) { return static_cast<std::size_t>(node); }
  // The root of node's group and node's sign to it, shortening the path.
  std::int32_t Find(std::int32_t node);

  std::vector<std::int32_t> parent_;
  std::vector<unsigned char> negative_;  // sign to the parent (after Resolve: to the root)
  std::vector<unsigned char> fixed_;
  std::vector<double> values_;  // when any value is not zero
  // Fixes asked of nodes that were tied, sorted out by Resolve().
  struct FixOf {
    std::int32_t node;
    double value;
  };
  std::vector<FixOf> fixes_;
  std::vector<std::int32_t> odd_loops_;  // a node of each group whose ties close with sign -1
  bool has_ties_ = false;
  bool has_values_ = false;
  std::optional<ConstraintConflict> conflict_;
};

}  // namespace sheet
