#include "Indexing/NameRuns.h"

#include <cstring>

namespace vistrel {

std::vector<LowerNameRun> findNameRuns(std::span<const FileEntry> entries) {
    std::vector<LowerNameRun> runs;
    const char* expected = nullptr; // where the next record starts if it continues the run
    bool previousAlone = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const FileEntry& entry = entries[i];
        const size_t recordSize = static_cast<size_t>(lowerRecordEnd(entry) - entry.nameLowerPtr) - 1;
        const bool alone = std::memchr(entry.nameLowerPtr, 0, recordSize) != nullptr;
        if (runs.empty() || alone || previousAlone || entry.nameLowerPtr != expected)
            runs.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(i)});
        ++runs.back().end;
        expected = lowerRecordEnd(entry);
        previousAlone = alone;
    }
    return runs;
}

} // namespace vistrel
