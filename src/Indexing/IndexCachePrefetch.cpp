/*
 * Runs one cache read in the background and gives its result to the first request for that path;
 * other requests read the file directly.
 */
#include "Indexing/IndexCachePrefetch.h"

#include "Indexing/IndexCache.h"

#include <utility>

namespace vistrel {

IndexCachePrefetch::IndexCachePrefetch(std::optional<std::string> path) {
    if (!path) return;
    path_ = std::move(*path);
    ahead_ = std::async(std::launch::async, [path = path_] { return readIndexCache(path); });
}

std::optional<IndexSnapshot> IndexCachePrefetch::read(const std::string& path) {
    {
        std::lock_guard guard(lock_);
        // get() leaves the future invalid, so the result is handed out once.
        if (ahead_.valid() && path == path_) return ahead_.get();
    }
    return readIndexCache(path);
}

void IndexCachePrefetch::drop() {
    std::lock_guard guard(lock_);
    if (ahead_.valid()) ahead_.get();
}

} // namespace vistrel
