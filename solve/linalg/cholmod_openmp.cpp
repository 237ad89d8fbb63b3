#include "solve/linalg/cholmod_openmp.h"

#include <cholmod.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

using ParallelEntry = void (*)(void (*)(void*), void*, unsigned, unsigned);

// Where CHOLMOD's code lies, and libgomp's own GOMP_parallel; found once.
struct Regions {
  std::uintptr_t code_low = 0, code_high = 0;  // CHOLMOD's executable segments
  ParallelEntry runtime = nullptr;             // the next definition: the runtime's
  bool runtime_is_libgomp = false;
};

const Regions& FoundRegions() {
  static const Regions regions = [] {
    Regions found;
    found.runtime = reinterpret_cast<ParallelEntry>(dlsym(RTLD_NEXT, "GOMP_parallel"));
    Dl_info runtime_info{};
    if (found.runtime != nullptr &&
        dladdr(reinterpret_cast<void*>(found.runtime), &runtime_info) != 0 &&
        runtime_info.dli_fname != nullptr) {
      found.runtime_is_libgomp = std::strstr(runtime_info.dli_fname, "libgomp") != nullptr;
    }
    // The executable segments of the object that holds CHOLMOD's code.
    struct Search {
      std::uintptr_t inside;  // an address in CHOLMOD's code
      Regions* found;
    } search{reinterpret_cast<std::uintptr_t>(&cholmod_l_factorize), &found};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int {
          auto* wanted = static_cast<Search*>(data);
          std::uintptr_t low = 0, high = 0;
          bool holds = false;
          for (int k = 0; k < info->dlpi_phnum; ++k) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[k];
            if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
            const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
            const std::uintptr_t end = start + segment.p_memsz;
            holds = holds || (wanted->inside >= start && wanted->inside < end);
            low = low == 0 ? start : std::min(low, start);
            high = std::max(high, end);
          }
          if (!holds) return 0;
          wanted->found->code_low = low;
          wanted->found->code_high = high;
          return 1;
        },
        &search);
    return found;
  }();
  return regions;
}

std::atomic<bool> keep_regions{true};
std::atomic<std::uint64_t> regions_kept{0};

}  // namespace

extern "C" void GOMP_parallel(void (*body)(void*), void* data, unsigned threads, unsigned flags);
extern "C" void GOMP_parallel(void (*body)(void*), void* data, unsigned threads, unsigned flags) {
  const Regions& regions = FoundRegions();
  const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  const bool from_cholmod = caller >= regions.code_low && caller < regions.code_high;
  if (regions.runtime == nullptr || (from_cholmod && regions.runtime_is_libgomp &&
                                     keep_regions.load(std::memory_order_relaxed))) {
    // A region of one thread (with no runtime at all, the only kind there is).
    if (regions.runtime != nullptr) regions_kept.fetch_add(1, std::memory_order_relaxed);
    body(data);
    return;
  }
  regions.runtime(body, data, threads, flags);
}

namespace sheet {

void FindCholmodRegions() { FoundRegions(); }

void KeepCholmodRegionsOnCallingThread(bool keep) {
  keep_regions.store(keep, std::memory_order_relaxed);
}

std::uint64_t CholmodRegionsKept() { return regions_kept.load(std::memory_order_relaxed); }

}  // namespace sheet
