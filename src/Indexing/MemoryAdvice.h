// Large blocks of the index are filled at once: backing them with huge pages turns thousands of
// page faults into a few.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace vistrel {

// Asks for huge pages for the whole 2 MiB pages inside [data, data + bytes); a hint only.
inline void adviseHugePages(const void* data, size_t bytes) {
    constexpr uintptr_t hugePage = uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<uintptr_t>(data) + hugePage - 1) & ~(hugePage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(hugePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace vistrel
