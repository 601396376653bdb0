// The window's filters that every listed entry passes, whichever search found it. The date bucket
// is the other one (bucketMatches); the name search applies it after counting the buckets.
#pragma once

#include "Models/FileModels.h"
#include "Search/SearchOptions.h"

namespace vistrel {

// Hidden entries only with the switch on, and only entries of the chosen category.
inline bool passesListFilters(const FileEntry& entry, const SearchOptions& options) {
    if (entry.isHidden && !options.showHiddenFiles) return false;
    return options.category == FileCategory::all || entry.category == options.category;
}

} // namespace vistrel
