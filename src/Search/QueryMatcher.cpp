/*
 * Tests one index entry at a time against the conditions of a parsed query, all of which must
 * hold. The constructor builds the pattern matchers in condition order, and matches() walks the
 * conditions in that same order, passing a running position to passes() so that each pattern
 * condition meets its own matcher. Substring tests use lower-cased text, or NFC text when the
 * query is case-sensitive, while patterns see names and paths as stored.
 */
#include "Search/QueryMatcher.h"

#include <algorithm>

namespace vistrel {

namespace {

// Joins the lambdas into one visitor, so std::visit picks the one for the condition's type; a
// condition type without a lambda does not compile.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

// Both limits are inclusive and a missing one is open.
bool within(const Bounds& bounds, int64_t value) {
    return (!bounds.min || value >= *bounds.min) && (!bounds.max || value <= *bounds.max);
}

} // namespace

QueryMatcher::QueryMatcher(const ParsedKorvaneQuery& query, const IndexSnapshot& snapshot)
    : query_(query), snapshot_(snapshot) {
    for (const auto& condition : query.conditions) {
        if (const auto* wildcard = std::get_if<ParsedKorvaneQuery::Wildcard>(&condition))
            patterns_.emplace_back(wildcard->pattern, wildcard->glob);
        else if (const auto* regex = std::get_if<ParsedKorvaneQuery::Regex>(&condition))
            patterns_.emplace_back(regex->pattern);
    }
}

bool QueryMatcher::matches(const FileEntry& entry) {
    // Restarts for each entry. Stopping at the first failed condition is harmless, because the
    // position is then thrown away.
    size_t nextPattern = 0;
    for (const auto& condition : query_.conditions)
        if (!passes(condition, entry, nextPattern)) return false;
    return true;
}

bool QueryMatcher::passes(const ParsedKorvaneQuery::Condition& condition, const FileEntry& entry,
                          size_t& nextPattern) {
    using Q = ParsedKorvaneQuery;
    return std::visit(
        Overloaded{
            [&](const Q::Substring& c) { return textFound(c.text, entry) != c.negated; },
            [&](const Q::OrSubstrings& c) {
                // One text is enough, and an empty list passes nothing.
                return std::any_of(c.texts.begin(), c.texts.end(),
                                   [&](const std::string& text) { return textFound(text, entry); });
            },
            [&](const Q::Wildcard& c) { return patternFound(patterns_[nextPattern++], entry) != c.negated; },
            [&](const Q::Regex& c) { return patternFound(patterns_[nextPattern++], entry) != c.negated; },
            [&](const Q::Extensions& c) {
                const std::string_view ext = entry.ext();
                const bool member = std::any_of(c.extensions.begin(), c.extensions.end(),
                                                [&](const std::string& e) { return e == ext; });
                return member != c.negated;
            },
            [&](const Q::SizeRange& c) { return !entry.isDirectory && within(c.bytes, entry.size); },
            [&](const Q::DateRange& c) { return within(c.seconds, entry.timestamp(c.field)); },
            [&](const Q::PathSubstring& c) { return containsText(comparablePath(entry), c.text); },
            [&](const Q::OnlyFolders&) { return static_cast<bool>(entry.isDirectory); },
            [&](const Q::OnlyFiles&) { return !entry.isDirectory; },
        },
        condition);
}

// The name and the parent path are searched separately, so text running across the slash between
// them is not found.
bool QueryMatcher::textFound(std::string_view text, const FileEntry& entry) {
    if (containsText(comparableName(entry), text)) return true;
    return query_.matchFullPath && containsText(comparablePath(entry), text);
}

// The joined path is built in a member string so that its storage is reused from entry to entry.
bool QueryMatcher::patternFound(PatternMatcher& matcher, const FileEntry& entry) {
    if (!query_.matchFullPath) return matcher.found(entry.name());
    // Joined as stored: below the root this gives two slashes.
    fullPath_.assign(snapshot_.parentPaths()[static_cast<size_t>(entry.parentID)]);
    fullPath_ += '/';
    fullPath_ += entry.name();
    return matcher.found(fullPath_);
}

std::string_view QueryMatcher::comparableName(const FileEntry& entry) {
    return query_.caseSensitive ? nameNfc_.of(entry.name()) : entry.nameLower();
}

std::string_view QueryMatcher::comparablePath(const FileEntry& entry) {
    const auto parent = static_cast<size_t>(entry.parentID);
    if (!query_.caseSensitive) return snapshot_.parentPathsLower()[parent];
    // Neighbouring entries often share a parent, so the normalized path is kept until the parent
    // changes. It has its own NfcText because normalizing names through the same one could disturb
    // the kept view.
    if (entry.parentID != nfcPathID_) {
        nfcPath_ = pathNfc_.of(snapshot_.parentPaths()[parent]);
        nfcPathID_ = entry.parentID;
    }
    return nfcPath_;
}

} // namespace vistrel
