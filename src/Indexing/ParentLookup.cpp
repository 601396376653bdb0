/*
 * Gives each distinct parent path one id, asking the lookup first and appending to the snapshot
 * data only on a miss.
 */
#include "Indexing/ParentLookup.h"

namespace vistrel {

int32_t getParentID(std::string_view path, ParentLookup& lookup, SnapshotData& data,
                    const std::string* lowerPath) {
    if (auto found = lookup.find(path); found != lookup.end()) return found->second;
    const int32_t id = lowerPath ? data.appendParentPath(path, *lowerPath) : data.appendParentPath(path);
    lookup.emplace(std::string(path), id);
    return id;
}

} // namespace vistrel
