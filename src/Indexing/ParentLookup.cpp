#include "Indexing/ParentLookup.h"

namespace vistrel {

int32_t getParentID(std::string_view path, ParentLookup& lookup, SnapshotData& data, std::string* lowerPath) {
    if (auto found = lookup.find(path); found != lookup.end()) return found->second;
    const int32_t id = lowerPath ? data.appendParentPath(std::string(path), std::move(*lowerPath))
                                 : data.appendParentPath(std::string(path));
    lookup.emplace(std::string(path), id);
    return id;
}

} // namespace vistrel
