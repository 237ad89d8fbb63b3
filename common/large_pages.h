// Memory for large arrays that are filled whole once and then used many
// times (a factorisation's values): on Linux the kernel is asked to back them
// with its large pages (2 MiB), which it then maps with a five-hundredth of
// the page faults, where the system allows it (transparent huge pages in
// "madvise" or "always" mode), and the largest are mapped at once, their
// pages shared out among the processor's threads. Elsewhere, and for small
// blocks, plain malloc. Free with std::free.
#pragma once

#include <cstddef>

namespace sheet {

void* AllocateLargeBlock(std::size_t size);

}  // namespace sheet
