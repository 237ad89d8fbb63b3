#include "common/large_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "common/parallel_parts.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace sheet {

namespace {
#ifdef __linux__
constexpr std::size_t kSmallPage = 4096;
constexpr std::size_t kPrefaultFrom = std::size_t{64} << 20;
#endif
}  // namespace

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
  // The kernel clears each page at its first write, on the thread that
  // writes it: the block's first user would fault all of it in on one
  // thread. Written here on every thread, each a share of the pages, the
  // clearing runs side by side. The block is to be filled whole, so no page is mapped that would
  // not be anyway.
  if (block != nullptr && size >= kPrefaultFrom) {
    const int parts = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto* bytes = static_cast<volatile unsigned char*>(block);
    ForEachPart(parts, [&](int part) {
      const std::size_t share = size / static_cast<std::size_t>(parts);
      const std::size_t first = share * static_cast<std::size_t>(part);
      const std::size_t last = part + 1 == parts ? size : first + share;
      for (std::size_t k = first; k < last; k += kSmallPage) bytes[k] = 0;
    });
  }
#endif
  return block;
}

}  // namespace sheet
