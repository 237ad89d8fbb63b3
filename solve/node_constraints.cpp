/*
 * Keeps the constraints as a union-find over nodes, each with a parent and one bit of sign to it:
 * Fix records values and keeps each request, Tie merges groups, and Resolve, called after all of
 * them, flattens every node onto its root and settles which groups are fixed and at what.
 */
#include "solve/node_constraints.h"

namespace sheet {

NodeConstraints::NodeConstraints(std::size_t node_count)
    : parent_(node_count), negative_(node_count, 0), fixed_(node_count, 0) {
  for (std::size_t node = 0; node < node_count; ++node) {
    parent_[node] = static_cast<std::int32_t>(node);
  }
}

void NodeConstraints::Fix(std::int32_t node, double value) {
  if (value != 0 && !has_values_) {
    values_.assign(parent_.size(), 0.0);
    has_values_ = true;
  }
  const std::size_t n = Index(node);
  // Only the first conflict is kept; a direct clash names the node on both sides.
  if (fixed_[n] != 0 && this->value(node) != value && !conflict_) {
    conflict_ = ConstraintConflict{node, node, this->value(node), value, 1};
  }
  fixed_[n] = 1;
  if (has_values_) values_[n] = value;
  // Kept so Resolve() can carry the value to the node's root once all ties are known.
  fixes_.push_back({node, value});
}

std::int32_t NodeConstraints::Find(std::int32_t node) {
  std::int32_t root = node;
  unsigned char sign = 0;
  while (parent_[Index(root)] != root) {
    // The sign to the root is the XOR of the edge bits along the path: two minus edges give plus.
    sign ^= negative_[Index(root)];
    root = parent_[Index(root)];
  }
  // Point the path at the root, each node with its own sign to it.
  while (parent_[Index(node)] != root) {
    const std::int32_t next = parent_[Index(node)];
    // Read from the old edge before it is overwritten: the next node's sign to the root is this
    // node's XOR that edge.
    const unsigned char next_sign = sign ^ negative_[Index(node)];
    parent_[Index(node)] = root;
    negative_[Index(node)] = sign;
    node = next;
    sign = next_sign;
  }
  return root;
}

void NodeConstraints::Tie(std::int32_t node, std::int32_t to, int sign) {
  has_ties_ = true;
  const std::int32_t a = Find(node), b = Find(to);
  // node = sa a, to = sb b and node = sign to, so a = sa sign sb b (a root's
  // own sign is +).
  const auto relation = static_cast<unsigned char>(negative_[Index(node)] ^ negative_[Index(to)] ^
                                                   (sign < 0 ? 1 : 0));
  if (a == b) {
    // A relation of -1 inside one group asks a = -a, so the group will be held at zero.
    if (relation != 0) odd_loops_.push_back(a);
    return;
  }
  parent_[Index(a)] = b;
  negative_[Index(a)] = relation;
}

std::optional<ConstraintConflict> NodeConstraints::Resolve() {
  const std::size_t count = parent_.size();
  // Without ties, Fix has already set fixed_ and values_ directly.
  if (!has_ties_) return conflict_;
  for (std::size_t node = 0; node < count; ++node) Find(static_cast<std::int32_t>(node));
  auto signed_value = [&](std::size_t node, double value) {
    return negative_[node] != 0 ? -value : value;
  };
  // Each root's value, and the node whose condition gave it.
  std::vector<unsigned char> root_fixed(count, 0);
  std::vector<double> root_value(count, 0.0);
  std::vector<std::int32_t> root_source(count, -1);
  // Moves a node's value to its root as sign x value; the first sets it, and a later different one
  // records the conflict with each node's value in its own terms.
  auto fix_root = [&](std::int32_t node, double value) {
    const std::size_t r = Index(parent_[Index(node)]);
    const double at_root = signed_value(Index(node), value);
    if (root_fixed[r] == 0) {
      root_fixed[r] = 1;
      root_value[r] = at_root;
      root_source[r] = node;
      return;
    }
    if (root_value[r] == at_root || conflict_) return;
    const std::int32_t other = root_source[r];
    conflict_ = ConstraintConflict{node, other, value, signed_value(Index(other), root_value[r]),
                                   negative_[Index(node)] == negative_[Index(other)] ? 1 : -1};
  };
  for (const std::int32_t root : odd_loops_) fix_root(root, 0.0);
  for (const FixOf& fix : fixes_) fix_root(fix.node, fix.value);
  for (std::size_t node = 0; node < count; ++node) {
    const std::size_t r = Index(parent_[node]);
    fixed_[node] = root_fixed[r];
    if (root_fixed[r] == 0) continue;
    const double value = signed_value(node, root_value[r]);
    if (value != 0 && !has_values_) {
      values_.assign(count, 0.0);
      has_values_ = true;
    }
    if (has_values_) values_[node] = value;
  }
  return conflict_;
}

}  // namespace sheet
