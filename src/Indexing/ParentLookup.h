// The lookup from a parent folder's path to its id in a snapshot's parent path arrays.
#pragma once

#include "Indexing/IndexSnapshot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vistrel {

struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
};

using ParentLookup = std::unordered_map<std::string, int32_t, PathHash, std::equal_to<>>;

// The id of `path`; a path not seen yet is appended to the data's parent paths and recorded.
// lowerPath, when given, is the path's lower-case form, already made.
int32_t getParentID(std::string_view path, ParentLookup& lookup, SnapshotData& data,
                    const std::string* lowerPath = nullptr);

} // namespace vistrel
