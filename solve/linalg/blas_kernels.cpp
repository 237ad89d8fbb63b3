#include "solve/linalg/blas_kernels.h"

#if defined(__linux__) && defined(__x86_64__)
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace sheet {

void RestartOnFittingBlasKernels(char** argv) {
#if defined(__linux__) && defined(__x86_64__)
  if (std::getenv("OPENBLAS_CORETYPE") != nullptr) return;
  // Found only where the BLAS loaded is OpenBLAS.
  using CoreName = const char* (*)();
  const auto core_name = reinterpret_cast<CoreName>(dlsym(RTLD_DEFAULT, "openblas_get_corename"));
  if (core_name == nullptr) return;
  const char* core = core_name();
  if (core == nullptr || strcasecmp(core, "prescott") != 0) return;
  __builtin_cpu_init();
  const char* fitting = nullptr;
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq")) {
    fitting = "SkylakeX";
  } else if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
    fitting = "Haswell";
  }
  if (fitting == nullptr || setenv("OPENBLAS_CORETYPE", fitting, 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Not started again (no /proc): on with the kernels loaded.
  unsetenv("OPENBLAS_CORETYPE");
#else
  (void)argv;
#endif
}

}  // namespace sheet
