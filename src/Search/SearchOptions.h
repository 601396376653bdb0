// One name-search request and its answer.
#pragma once

#include "Models/FileModels.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vistrel {

struct SearchOptions {
    std::string query;
    FileCategory category = FileCategory::all;
    DateFieldMode dateFieldMode = DateFieldMode::modified;
    DateDivisionBucket dateBucket = DateDivisionBucket::all;
    bool caseSensitive = false;
    bool useRegex = false;
    bool matchFullPath = false;
    bool showHiddenFiles = false;
    SortColumn sortColumn = SortColumn::modifiedAt;
    bool sortAscending = false;
    int maxResults = 5000;

    bool operator==(const SearchOptions&) const = default;
};

struct SearchExecutionResult {
    std::vector<SearchResultItem> items;
    int64_t totalMatchedCount = 0;
    int64_t totalMatchedBytes = 0;
    // All seven keys after a search of a non-empty snapshot; empty after an empty one.
    std::map<DateDivisionBucket, int64_t> bucketCounts;
    double elapsedMs = 0;
};

} // namespace vistrel
