#include "Search/QueryMatcher.h"

namespace vistrel {

QueryMatcher::QueryMatcher(const ParsedKorvaneQuery& query, const IndexSnapshot& snapshot,
                           PatternTimeBudget* budget)
    : query_(query), snapshot_(snapshot) {
    for (const auto& condition : query.conditions) {
        if (const auto* wildcard = std::get_if<ParsedKorvaneQuery::Wildcard>(&condition))
            patterns_.emplace_back(wildcard->pattern, wildcard->glob, budget);
        else if (const auto* regex = std::get_if<ParsedKorvaneQuery::Regex>(&condition))
            patterns_.emplace_back(regex->pattern, std::string_view(), budget);
    }
}

bool QueryMatcher::patternFound(PatternMatcher& matcher, const FileEntry& entry) {
    if (!query_.matchFullPath) return matcher.found(entry.name(), entry.nameLower());
    // Joined as stored: below the root this gives two slashes.
    const auto parent = static_cast<size_t>(entry.parentID);
    auto join = [](std::string& out, std::string_view path, std::string_view name) {
        out.assign(path);
        out += '/';
        out += name;
    };
    join(fullPath_, snapshot_.parentPaths()[parent], entry.name());
    join(fullPathLower_, snapshot_.parentPathsLower()[parent], entry.nameLower());
    return matcher.found(fullPath_, fullPathLower_);
}

std::string_view QueryMatcher::comparablePath(const FileEntry& entry) {
    const auto parent = static_cast<size_t>(entry.parentID);
    if (!query_.caseSensitive) return snapshot_.parentPathsLower()[parent];
    if (entry.parentID != nfcPathID_) {
        nfcPath_ = pathNfc_.of(snapshot_.parentPaths()[parent]);
        nfcPathID_ = entry.parentID;
    }
    return nfcPath_;
}

} // namespace vistrel
