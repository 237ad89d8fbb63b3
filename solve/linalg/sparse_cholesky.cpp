#include "solve/sparse_cholesky.h"

#include "common/fatal_exit.h"

namespace sheet {

bool HaveCholmod() {
#ifdef SHEET_HAVE_CHOLMOD
  return true;
#else
  return false;
#endif
}

std::unique_ptr<SparseCholesky> MakeSparseCholesky(SparseBackend backend) {
  if (backend == SparseBackend::configured) {
    backend = HaveCholmod() ? SparseBackend::cholmod : SparseBackend::eigen;
  }
  if (backend == SparseBackend::eigen) return MakeEigenCholesky();
  if (!HaveCholmod()) {
    FatalExit({"", 0, 0, "this build of the solver has no CHOLMOD: it factorises with Eigen"});
  }
  return MakeCholmodCholesky();
}

}  // namespace sheet
