// CHOLMOD: the pattern's arrays are lent to it as they are (64-bit indices),
// analysed once in the order given (else with METIS's nested dissection
// where CHOLMOD was built with METIS, else AMD), and factorised supernodally
// (LL^T, with the BLAS). Once the values come in elimination order, as the
// lower triangle, CHOLMOD factorises them where they are; in any other order
// or triangle it first makes a permuted copy of the matrix, on top of the
// factor.
#include <cholmod.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "common/large_pages.h"
#include "solve/linalg/cholmod_openmp.h"
#include "solve/linalg/sparse_cholesky.h"

namespace sheet {
namespace {

class CholmodCholesky final : public SparseCholesky {
 public:
  CholmodCholesky() {
    FindCholmodRegions();
    // The factor's values, the bulk of the solve's memory, are written at
    // the first factorisation: on large pages that takes a fraction of the
    // page faults. SuiteSparse frees them with free, as malloc's.
    SuiteSparse_config.malloc_func = AllocateLargeBlock;
    cholmod_l_start(&common_);
    common_.print = 0;
    common_.error_handler = nullptr;
  }
  ~CholmodCholesky() override {
    if (factor_ != nullptr) cholmod_l_free_factor(&factor_, &common_);
    cholmod_l_finish(&common_);
  }
  CholmodCholesky(const CholmodCholesky&) = delete;
  CholmodCholesky& operator=(const CholmodCholesky&) = delete;

  void Analyse(const SymmetricPattern& pattern, std::span<const std::int64_t> order) override {
    matrix_ = cholmod_sparse{};
    matrix_.nrow = matrix_.ncol = static_cast<std::size_t>(pattern.size);
    matrix_.nzmax = pattern.rows.size();
    // CHOLMOD reads, never writes, a matrix it is given to analyse or factorise.
    matrix_.p = const_cast<std::int64_t*>(pattern.starts.data());
    matrix_.i = const_cast<std::int64_t*>(pattern.rows.data());
    matrix_.stype = 1;
    matrix_.itype = CHOLMOD_LONG;
    // The values are lent at each factorisation: the analysis reads the
    // pattern alone.
    matrix_.xtype = CHOLMOD_PATTERN;
    matrix_.dtype = CHOLMOD_DOUBLE;
    matrix_.sorted = 1;
    matrix_.packed = 1;

    common_.nmethods = 1;
    common_.postorder = 1;
    // Supernodal LL^T always: a simplicial LDL^T would factorise a matrix
    // that is not positive definite without a word.
    common_.supernodal = CHOLMOD_SUPERNODAL;
    // Neighbouring supernodes are merged for larger dense blocks at the cost
    // of stored zeros; with CHOLMOD's default limits (0.8, 0.1, 0.05) those
    // zeros grow the factor of a 2D mesh by about a tenth more than these,
    // for no time saved.
    common_.zrelax[0] = 0.2;
    common_.zrelax[1] = 0.02;
    common_.zrelax[2] = 0.01;
    if (!order.empty()) {
      std::vector<SuiteSparse_long> given(order.begin(), order.end());
      common_.method[0].ordering = CHOLMOD_GIVEN;
      factor_ = cholmod_l_analyze_p(&matrix_, given.data(), nullptr, 0, &common_);
      if (factor_ == nullptr) Fail("analyse");
      ReleaseWorkspace();
      return;
    }
    common_.method[0].ordering = CHOLMOD_METIS;
    factor_ = cholmod_l_analyze(&matrix_, &common_);
    if (factor_ == nullptr) {
      // CHOLMOD built without METIS: its approximate minimum degree.
      common_.status = CHOLMOD_OK;
      common_.method[0].ordering = CHOLMOD_AMD;
      factor_ = cholmod_l_analyze(&matrix_, &common_);
    }
    if (factor_ == nullptr) Fail("analyse");
    ReleaseWorkspace();
  }

  std::vector<std::int64_t> EliminationOrder() const override {
    if (factor_ == nullptr || factor_->Perm == nullptr) return {};
    const auto* perm = static_cast<const SuiteSparse_long*>(factor_->Perm);
    return std::vector<std::int64_t>(perm, perm + factor_->n);
  }

  // The factor's structure is already in elimination order; its permutation
  // becomes the identity, so that CHOLMOD takes the matrix as it is (a lower
  // triangle in natural order is the one form it factorises uncopied).
  void TakeEliminationOrder(const SymmetricPattern& renumbered) override {
    matrix_.p = const_cast<std::int64_t*>(renumbered.starts.data());
    matrix_.i = const_cast<std::int64_t*>(renumbered.rows.data());
    matrix_.stype = -1;
    factor_->ordering = CHOLMOD_NATURAL;
    for (void* permutation : {factor_->Perm, factor_->IPerm}) {
      if (permutation == nullptr) continue;
      auto* perm = static_cast<SuiteSparse_long*>(permutation);
      for (std::size_t k = 0; k < factor_->n; ++k) perm[k] = static_cast<SuiteSparse_long>(k);
    }
  }

  bool Factorise(const double* values) override {
    matrix_.xtype = CHOLMOD_REAL;
    matrix_.x = const_cast<double*>(values);
    cholmod_l_factorize(&matrix_, factor_, &common_);
    // Its workspace (several integers an unknown) would otherwise stay on top
    // of the factor for the solves and iterations that follow.
    ReleaseWorkspace();
    if (common_.status == CHOLMOD_NOT_POSDEF) return false;
    if (common_.status != CHOLMOD_OK) Fail("factorise");
    return true;
  }

  void Solve(const double* right_side, double* solution) override {
    cholmod_dense b{};
    b.nrow = b.d = matrix_.nrow;
    b.ncol = 1;
    b.nzmax = matrix_.nrow;
    b.x = const_cast<double*>(right_side);
    b.xtype = CHOLMOD_REAL;
    b.dtype = CHOLMOD_DOUBLE;
    cholmod_dense* x = cholmod_l_solve(CHOLMOD_A, factor_, &b, &common_);
    if (x == nullptr) Fail("solve");
    const double* values = static_cast<const double*>(x->x);
    std::copy(values, values + matrix_.nrow, solution);
    cholmod_l_free_dense(&x, &common_);
  }

  const char* name() const override { return "CHOLMOD"; }

 private:
  // The workspace is taken afresh by each analysis and factorisation (some
  // milliseconds) and let go after it.
  void ReleaseWorkspace() { cholmod_l_free_work(&common_); }

  [[noreturn]] void Fail(const char* what) const {
    std::string reason = common_.status == CHOLMOD_OUT_OF_MEMORY ? "out of memory"
                         : common_.status == CHOLMOD_TOO_LARGE
                             ? "the problem is too large"
                             : "status " + std::to_string(common_.status);
    FatalExit({"", 0, 0, std::string("the sparse solver could not ") + what + ": " + reason});
  }

  cholmod_common common_{};
  cholmod_sparse matrix_{};
  cholmod_factor* factor_ = nullptr;
};

}  // namespace

std::unique_ptr<SparseCholesky> MakeCholmodCholesky() {
  return std::make_unique<CholmodCholesky>();
}

}  // namespace sheet
