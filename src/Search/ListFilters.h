// The window's filters that every listed entry passes, whichever search found it. The date bucket
// is the other one (bucketMatches); the name search applies it after counting the buckets.
#pragma once

#include "Indexing/ListColumns.h"
#include "Models/FileModels.h"
#include "Search/SearchOptions.h"

namespace vistrel {

// Hidden entries only with the switch on, and only entries of the chosen category; for an entry's
// kind (ListColumns.h), or for the entry itself.
inline bool passesListFilters(uint8_t kind, const SearchOptions& options) {
    if (entrykind::isHidden(kind) && !options.showHiddenFiles) return false;
    return options.category == FileCategory::all || entrykind::category(kind) == options.category;
}
inline bool passesListFilters(const FileEntry& entry, const SearchOptions& options) {
    return passesListFilters(entrykind::of(entry), options);
}

} // namespace vistrel
