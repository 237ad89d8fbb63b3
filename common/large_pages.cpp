#include "common/large_pages.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace sheet {

void* AllocateLargeBlock(std::size_t size) {
  void* block = std::malloc(size);
#ifdef __linux__
  // Blocks of a few large pages or more: the large pages wholly inside it.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (block != nullptr && size >= 8 * kLargePage) {
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (first + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (first + size) & ~(kLargePage - 1);
    // A hint only: where the kernel has no large pages to give, it says no
    // and the block is as malloc gave it.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
#endif
  return block;
}

}  // namespace sheet
