// The condition tests of a parsed query for the entries of one snapshot. One instance serves one
// thread: it holds that thread's pattern matchers and scratch texts.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Search/NfcText.h"
#include "Search/ParsedKorvaneQuery.h"
#include "Search/PatternMatcher.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

class QueryMatcher {
  public:
    // All three must outlive the matcher; the budget is shared by the matchers of one search.
    QueryMatcher(const ParsedKorvaneQuery& query, const IndexSnapshot& snapshot,
                 PatternTimeBudget* budget = nullptr);

    // Whether the entry passes every condition, tested in list order. Defined here, like the
    // tests it calls, so that the search loop inlines the common ones. `proven`: a condition of the
    // query that the caller already knows the entry passes, so it is not tested again.
    bool matches(const FileEntry& entry, const ParsedKorvaneQuery::Condition* proven = nullptr) {
        size_t nextPattern = 0;
        for (const auto& condition : query_.conditions)
            if (&condition != proven && !passes(condition, entry, nextPattern)) return false;
        return true;
    }

  private:
    template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
    template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

    static bool within(const Bounds& bounds, int64_t value) {
        return (!bounds.min || value >= *bounds.min) && (!bounds.max || value <= *bounds.max);
    }

    bool passes(const ParsedKorvaneQuery::Condition& condition, const FileEntry& entry, size_t& nextPattern) {
        using Q = ParsedKorvaneQuery;
        return std::visit(
            Overloaded{
                [&](const Q::Substring& c) { return textFound(c.text, entry) != c.negated; },
                [&](const Q::OrSubstrings& c) {
                    return std::any_of(c.texts.begin(), c.texts.end(),
                                       [&](const std::string& text) { return textFound(text, entry); });
                },
                [&](const Q::Wildcard& c) {
                    return patternFound(patterns_[nextPattern++], entry) != c.negated;
                },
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

    bool textFound(std::string_view text, const FileEntry& entry) {
        if (containsText(comparableName(entry), text)) return true;
        return query_.matchFullPath && containsText(comparablePath(entry), text);
    }
    bool patternFound(PatternMatcher& matcher, const FileEntry& entry);
    // The name and parent path as the text conditions see them: lower-cased, or NFC as stored.
    std::string_view comparableName(const FileEntry& entry) {
        return query_.caseSensitive ? nameNfc_.of(entry.name()) : entry.nameLower();
    }
    std::string_view comparablePath(const FileEntry& entry);

    const ParsedKorvaneQuery& query_;
    const IndexSnapshot& snapshot_;
    std::vector<PatternMatcher> patterns_; // one per wildcard or regex condition, in order
    NfcText nameNfc_;
    NfcText pathNfc_;
    int32_t nfcPathID_ = -1; // the parent whose NFC path pathNfc_ holds
    std::string_view nfcPath_;
    std::string fullPath_;
    std::string fullPathLower_;
};

} // namespace vistrel
