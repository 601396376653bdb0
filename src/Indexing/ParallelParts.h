// Finds things among n positions on the workers: the positions are cut into `parts` stretches, each
// stretch appends what it finds to its own list, and the lists are joined in position order.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vistrel {

// fill(begin, end, found) appends what positions [begin, end) hold to `found`.
template <typename T, typename Fill> std::vector<T> gatherInParts(size_t n, size_t parts, Fill fill) {
    const size_t partSize = (n + parts - 1) / parts;
    std::vector<std::vector<T>> found(parts);
    tbb::parallel_for(tbb::blocked_range<size_t>(0, parts, 1), [&](const tbb::blocked_range<size_t>& range) {
        for (size_t part = range.begin(); part != range.end(); ++part) {
            const size_t begin = std::min(part * partSize, n);
            fill(begin, std::min(begin + partSize, n), found[part]);
        }
    });
    std::vector<T> joined;
    for (const auto& part : found)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace vistrel
