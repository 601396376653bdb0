#include "Search/QueryMatcher.h"

namespace vistrel {

QueryMatcher::QueryMatcher(const ParsedKorvaneQuery& query, const IndexSnapshot& snapshot)
    : query_(query), snapshot_(snapshot) {
    for (const auto& condition : query.conditions) {
        if (const auto* wildcard = std::get_if<ParsedKorvaneQuery::Wildcard>(&condition))
            patterns_.emplace_back(wildcard->pattern, wildcard->glob);
        else if (const auto* regex = std::get_if<ParsedKorvaneQuery::Regex>(&condition))
            patterns_.emplace_back(regex->pattern);
    }
}

bool QueryMatcher::patternFound(PatternMatcher& matcher, const FileEntry& entry) {
    if (!query_.matchFullPath) return matcher.found(entry.name());
    // Joined as stored: below the root this gives two slashes.
    fullPath_.assign(snapshot_.parentPaths()[static_cast<size_t>(entry.parentID)]);
    fullPath_ += '/';
    fullPath_ += entry.name();
    return matcher.found(fullPath_);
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
