// Eigen's simplicial Cholesky (LL^T) on the upper triangle. Given an order,
// the matrix is permuted here once, with each value's place in the permuted
// matrix kept, and factorised in its natural order; else Eigen's AMD orders.
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <vector>

#include "solve/linalg/sparse_cholesky.h"

namespace sheet {
namespace {

using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

class EigenCholesky final : public SparseCholesky {
 public:
  void Analyse(const SymmetricPattern& pattern, std::span<const std::int64_t> order) override {
    const auto size = static_cast<Eigen::Index>(pattern.size);
    const std::size_t entries = pattern.rows.size();
    matrix_.resize(size, size);
    matrix_.resizeNonZeros(static_cast<Eigen::Index>(entries));
    place_.resize(entries);
    if (order.empty()) {
      std::copy(pattern.starts.begin(), pattern.starts.end(), matrix_.outerIndexPtr());
      std::copy(pattern.rows.begin(), pattern.rows.end(), matrix_.innerIndexPtr());
      for (std::size_t k = 0; k < entries; ++k) place_[k] = static_cast<std::int64_t>(k);
      amd_.analyzePattern(matrix_);
    } else {
      Permute(pattern, order);
      natural_.analyzePattern(matrix_);
    }
    ordered_ = !order.empty();
  }

  // The values are permuted here into the matrix Eigen factorises (the
  // Windows build, where memory is not this backend's limit).
  std::vector<std::int64_t> EliminationOrder() const override { return {}; }
  void TakeEliminationOrder(const SymmetricPattern& /*renumbered*/) override {}

  bool Factorise(const double* values) override {
    double* permuted = matrix_.valuePtr();
    for (std::size_t k = 0; k < place_.size(); ++k) permuted[place_[k]] = values[k];
    if (ordered_) {
      natural_.factorize(matrix_);
      return natural_.info() == Eigen::Success;
    }
    amd_.factorize(matrix_);
    return amd_.info() == Eigen::Success;
  }

  void Solve(const double* right_side, double* solution) override {
    const auto size = static_cast<std::size_t>(matrix_.rows());
    if (!ordered_) {
      Eigen::Map<const Eigen::VectorXd> b(right_side, matrix_.rows());
      Eigen::Map<Eigen::VectorXd> x(solution, matrix_.rows());
      x = amd_.solve(b);
      return;
    }
    for (std::size_t k = 0; k < size; ++k) permuted_[k] = right_side[order_[k]];
    permuted_ = natural_.solve(permuted_);
    for (std::size_t k = 0; k < size; ++k) solution[order_[k]] = permuted_[k];
  }

  const char* name() const override { return "Eigen simplicial LLT"; }

 private:
  // matrix_ becomes P A P^T, upper triangle, with the unknown order[k] in
  // row and column k.
  void Permute(const SymmetricPattern& pattern, std::span<const std::int64_t> order) {
    const auto size = static_cast<std::size_t>(pattern.size);
    order_.assign(order.begin(), order.end());
    permuted_.resize(static_cast<Eigen::Index>(size));
    std::vector<std::int64_t> position(size);
    for (std::size_t k = 0; k < size; ++k) position[order[k]] = static_cast<std::int64_t>(k);
    // Count each new column's entries, then place them; a column's rows are
    // put in rising order afterwards, carrying the values' places along.
    int* starts = matrix_.outerIndexPtr();
    int* rows = matrix_.innerIndexPtr();
    std::fill(starts, starts + size + 1, 0);
    for (std::size_t j = 0; j < size; ++j) {
      for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
        ++starts[std::max(position[pattern.rows[k]], position[j]) + 1];
      }
    }
    for (std::size_t j = 0; j < size; ++j) starts[j + 1] += starts[j];
    std::vector<int> next(starts, starts + size);
    for (std::size_t j = 0; j < size; ++j) {
      for (std::int64_t k = pattern.starts[j]; k < pattern.starts[j + 1]; ++k) {
        const std::int64_t a = position[pattern.rows[k]], b = position[j];
        const int slot = next[std::max(a, b)]++;
        rows[slot] = static_cast<int>(std::min(a, b));
        place_[k] = slot;
      }
    }
    std::vector<std::int64_t> slot_of(place_.size());
    for (std::size_t k = 0; k < place_.size(); ++k)
      slot_of[place_[k]] = static_cast<std::int64_t>(k);
    std::vector<std::pair<int, std::int64_t>> column;
    for (std::size_t j = 0; j < size; ++j) {
      column.clear();
      for (int slot = starts[j]; slot < starts[j + 1]; ++slot) {
        column.emplace_back(rows[slot], slot_of[slot]);
      }
      std::sort(column.begin(), column.end());
      for (std::size_t k = 0; k < column.size(); ++k) {
        const int slot = starts[j] + static_cast<int>(k);
        rows[slot] = column[k].first;
        place_[column[k].second] = slot;
      }
    }
  }

  Matrix matrix_;
  std::vector<std::int64_t> place_;  // where each of the pattern's values goes in matrix_
  std::vector<std::int64_t> order_;
  Eigen::VectorXd permuted_;
  bool ordered_ = false;
  Eigen::SimplicialLLT<Matrix, Eigen::Upper> amd_;
  Eigen::SimplicialLLT<Matrix, Eigen::Upper, Eigen::NaturalOrdering<int>> natural_;
};

}  // namespace

std::unique_ptr<SparseCholesky> MakeEigenCholesky() { return std::make_unique<EigenCholesky>(); }

}  // namespace sheet
