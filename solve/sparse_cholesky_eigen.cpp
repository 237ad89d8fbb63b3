// Eigen's simplicial Cholesky (LL^T, AMD ordering) on the upper triangle.
#include <Eigen/SparseCholesky>
#include <algorithm>

#include "solve/sparse_cholesky.h"

namespace sheet {
namespace {

class EigenCholesky final : public SparseCholesky {
 public:
  // Copies the upper-triangle compressed-column pattern with zero values and runs the symbolic AMD
  // analysis once. Each later Factorise reuses it, so every values array must follow this pattern.
  void Analyse(const SymmetricPattern& pattern) override {
    const auto size = static_cast<Eigen::Index>(pattern.size);
    matrix_.resize(size, size);
    matrix_.resizeNonZeros(static_cast<Eigen::Index>(pattern.rows.size()));
    std::copy(pattern.starts.begin(), pattern.starts.end(), matrix_.outerIndexPtr());
    std::copy(pattern.rows.begin(), pattern.rows.end(), matrix_.innerIndexPtr());
    std::fill(matrix_.valuePtr(), matrix_.valuePtr() + pattern.rows.size(), 0.0);
    solver_.analyzePattern(matrix_);
  }

  bool Factorise(const double* values) override {
    // values must hold nonZeros() entries in pattern.rows order. Returns false when the
    // factorisation fails, for example on a matrix that is not positive definite.
    std::copy(values, values + matrix_.nonZeros(), matrix_.valuePtr());
    solver_.factorize(matrix_);
    return solver_.info() == Eigen::Success;
  }

  void Solve(const double* right_side, double* solution) override {
    const Eigen::Index size = matrix_.rows();
    Eigen::Map<const Eigen::VectorXd> b(right_side, size);
    Eigen::Map<Eigen::VectorXd> x(solution, size);
    // Writes rows() entries into the caller's buffer; it needs a successful Factorise first.
    x = solver_.solve(b);
  }

  const char* name() const override { return "Eigen simplicial LLT"; }

 private:
  Eigen::SparseMatrix<double, Eigen::ColMajor, int> matrix_;
  Eigen::SimplicialLLT<Eigen::SparseMatrix<double, Eigen::ColMajor, int>, Eigen::Upper> solver_;
};

}  // namespace

std::unique_ptr<SparseCholesky> MakeEigenCholesky() { return std::make_unique<EigenCholesky>(); }

}  // namespace sheet
