// Where a snapshot's lower-cased names lie end to end: stretches of entries whose lower-cased
// records (the name, the extension when it follows the name, a NUL) follow one another in memory.
// A search for a piece of text can then stream over each stretch instead of visiting every entry.
#pragma once

#include "Indexing/EntryArray.h"

#include <cstdint>
#include <vector>

namespace vistrel {

struct LowerNameRun {
    uint32_t begin = 0; // entries [begin, end)
    uint32_t end = 0;
};

// One past the NUL that ends the entry's lower-cased record.
inline const char* lowerRecordEnd(const FileEntry& entry) {
    return entry.nameLowerPtr + entry.nameLowerLen + (entry.extFollowsLowerName ? entry.extLen : 0) + 1;
}

// The stretches, in entry order, covering every entry. An entry whose lower-cased name holds a NUL
// (only a damaged cache could give one) stands alone, so that counting NULs finds entries exactly.
std::vector<LowerNameRun> findNameRuns(const EntryArray& entries);

} // namespace vistrel
