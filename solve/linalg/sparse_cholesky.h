// The Cholesky factorisation of a sparse symmetric positive definite
// matrix, behind one small interface with two builds of it: CHOLMOD
// (SuiteSparse, supernodal) where the build found it, and Eigen's simplicial
// Cholesky, header-only, which every build has (the Windows build uses it).
//
// The pattern is analysed once, in the fill-reducing order given (or, with
// none, CHOLMOD's METIS or AMD order, Eigen's AMD); then the matrix is
// factorised as often as its values change, and solved with.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "solve/linalg/symmetric_pattern.h"

namespace sheet {

// Which build of the factorisation: the one the build chose (CHOLMOD when it
// was found, else Eigen's), or either one by name where it is built.
enum class CholeskyBackend { configured, cholmod, eigen };

class SparseCholesky {
 public:
  virtual ~SparseCholesky() = default;
  // The pattern, an upper triangle, must outlive the factorisation. order[k]
  // is the unknown to eliminate k-th; empty: the backend's own order.
  virtual void Analyse(const SymmetricPattern& pattern, std::span<const std::int64_t> order) = 0;
  // After Analyse: the order the factorisation eliminates the unknowns in
  // (the order given, rearranged so that each subtree of the elimination
  // tree is consecutive), when it can take the values already in that order
  // and so spare a permuted copy of the matrix at each factorisation; else
  // empty.
  virtual std::vector<std::int64_t> EliminationOrder() const = 0;
  // From now on the values come renumbered in elimination order (unknown k
  // the one eliminated k-th), in `renumbered`'s lower triangle, which must
  // outlive the factorisation. Only after a nonempty EliminationOrder().
  virtual void TakeEliminationOrder(const SymmetricPattern& renumbered) = 0;
  // `values` in the pattern's order; false when the matrix is not positive
  // definite.
  virtual bool Factorise(const double* values) = 0;
  virtual void Solve(const double* right_side, double* solution) = 0;
  virtual const char* name() const = 0;
};

// The backend asked for; CholeskyBackend::configured is CHOLMOD when the
// build has it, else Eigen. Fails (FatalExit) when the build lacks CHOLMOD
// and it is asked for by name.
std::unique_ptr<SparseCholesky> MakeSparseCholesky(CholeskyBackend backend);

bool HaveCholmod();

std::unique_ptr<SparseCholesky> MakeEigenCholesky();
std::unique_ptr<SparseCholesky> MakeCholmodCholesky();  // only where HaveCholmod()

}  // namespace sheet
