// The name search that runs on every keystroke: matches a query against one index snapshot in
// parallel chunks, counts the date buckets, sorts and caps. No state between searches.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Search/SearchOptions.h"

#include <cstddef>

namespace vistrel {

// How n entries are cut into chunks for parallel matching: one chunk per 16,000 entries (one
// below 16,000), eight from 112,000; chunk i covers [i * size, min(i * size + size, n)).
struct ChunkPlan {
    size_t count = 1;
    size_t size = 0;
    static ChunkPlan forEntries(size_t n);
};

class SearchEngine {
  public:
    // Synchronous; safe to call from any thread.
    SearchExecutionResult search(const IndexSnapshot& snapshot, const SearchOptions& options) const;
};

} // namespace vistrel
