/*
 * Picks the factorisation backend at run time from what this build compiled in, resolving the
 * configured choice first and then building the named one.
 */
#include "solve/linalg/sparse_cholesky.h"

#include "common/fatal_exit.h"

namespace sheet {

bool HaveCholmod() {
#ifdef SHEET_HAVE_CHOLMOD
  return true;
#else
  return false;
#endif
}

std::unique_ptr<SparseCholesky> MakeSparseCholesky(CholeskyBackend backend) {
  if (backend == CholeskyBackend::configured) {
    backend = HaveCholmod() ? CholeskyBackend::cholmod : CholeskyBackend::eigen;
  }
  if (backend == CholeskyBackend::eigen) return MakeEigenCholesky();
  // Only CHOLMOD reaches this point, and asking for it by name without it stops the solve.
  if (!HaveCholmod()) {
    FatalExit({"", 0, 0, "this build of the solver has no CHOLMOD: it factorises with Eigen"});
  }
  return MakeCholmodCholesky();
}

}  // namespace sheet
