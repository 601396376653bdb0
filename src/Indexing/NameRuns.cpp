#include "Indexing/NameRuns.h"

#include "Indexing/ParallelParts.h"

#include <cstring>

namespace vistrel {

namespace {

// The stretches of entries [begin, end), the first one starting at `begin`.
void findRunsIn(const EntryArray& entries, size_t begin, size_t end, std::vector<LowerNameRun>& runs) {
    const char* expected = nullptr; // where the next record starts if it continues the run
    bool previousAlone = false;
    for (size_t i = begin; i < end; ++i) {
        const FileEntry& entry = entries[i];
        const size_t recordSize = static_cast<size_t>(lowerRecordEnd(entry) - entry.nameLowerPtr) - 1;
        const bool alone = std::memchr(entry.nameLowerPtr, 0, recordSize) != nullptr;
        if (i == begin || alone || previousAlone || entry.nameLowerPtr != expected)
            runs.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(i)});
        ++runs.back().end;
        expected = lowerRecordEnd(entry);
        previousAlone = alone;
    }
}

} // namespace

std::vector<LowerNameRun> findNameRuns(const EntryArray& entries) {
    // Each part starts a stretch of its own; a stretch cut in two is still two valid stretches.
    return gatherInParts<LowerNameRun>(entries.size(), 16, [&](size_t begin, size_t end, auto& runs) {
        findRunsIn(entries, begin, end, runs);
    });
}

} // namespace vistrel
