// The condition tests of a parsed query for the entries of one snapshot. One instance serves one
// thread: it holds that thread's pattern matchers and scratch texts.
#pragma once

#include "Indexing/IndexSnapshot.h"
#include "Search/NfcText.h"
#include "Search/ParsedKorvaneQuery.h"
#include "Search/PatternMatcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

class QueryMatcher {
  public:
    // Both must outlive the matcher.
    QueryMatcher(const ParsedKorvaneQuery& query, const IndexSnapshot& snapshot);

    // Whether the entry passes every condition, tested in list order.
    bool matches(const FileEntry& entry);

  private:
    bool passes(const ParsedKorvaneQuery::Condition& condition, const FileEntry& entry, size_t& nextPattern);
    bool textFound(std::string_view text, const FileEntry& entry);
    bool patternFound(PatternMatcher& matcher, const FileEntry& entry);
    // The name and parent path as the text conditions see them: lower-cased, or NFC as stored.
    std::string_view comparableName(const FileEntry& entry);
    std::string_view comparablePath(const FileEntry& entry);

    const ParsedKorvaneQuery& query_;
    const IndexSnapshot& snapshot_;
    std::vector<PatternMatcher> patterns_; // one per wildcard or regex condition, in order
    NfcText nameNfc_;
    NfcText pathNfc_;
    int32_t nfcPathID_ = -1; // the parent whose NFC path pathNfc_ holds
    std::string_view nfcPath_;
    std::string fullPath_;
};

} // namespace vistrel
