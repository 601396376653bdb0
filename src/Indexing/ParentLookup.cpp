#include "Indexing/ParentLookup.h"

namespace vistrel {

int32_t getParentID(std::string_view path, ParentLookup& lookup, SnapshotData& data, std::string* lowerPath) {
    if (auto found = lookup.find(path); found != lookup.end()) return found->second;
    const int32_t id = lowerPath ? data.appendParentPath(std::string(path), std::move(*lowerPath))
                                 : data.appendParentPath(std::string(path));
    lookup.emplace(std::string(path), id);
    return id;
}

void rebuildParentLookup(const IndexSnapshot& snapshot, ParentLookup& lookup) {
    lookup.clear();
    const auto& paths = snapshot.parentPaths();
    for (size_t i = 0; i < paths.size(); ++i)
        lookup[paths[i]] = static_cast<int32_t>(i);
}

} // namespace vistrel
