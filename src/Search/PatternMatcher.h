// Runs one compiled pattern of a query against entry texts. ICU matchers are not shareable, so
// every matching thread makes its own; the per-text work reuses its buffers and allocates nothing
// once they have grown.
#pragma once

#include "Search/AsciiGlob.h"
#include "Search/SearchPattern.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vistrel {

// Shared by the pattern matchers of one search. The time limit bounds one match, but a pattern that
// backtracks catastrophically on most names would still take a second per thousand entries; once
// this many matches of a search have run out of time, its remaining ICU matches count as out of
// time too, so such a pattern costs a bounded time per search.
class PatternTimeBudget {
  public:
    static constexpr int timeOutsAllowed = 64;

    bool exhausted() const { return timeOuts_.load(std::memory_order_relaxed) >= timeOutsAllowed; }
    void recordTimeOut() { timeOuts_.fetch_add(1, std::memory_order_relaxed); }

  private:
    std::atomic<int> timeOuts_{0};
};

class PatternMatcher {
  public:
    // Bound on the work of one match, in ICU's time-limit units (10,000 matcher steps each; about
    // a millisecond in all), so that a pattern with catastrophic backtracking cannot stall a search.
    static constexpr int32_t matchTimeLimit = 3;

    // With a glob, ASCII texts are matched by the equivalent fast matcher. The budget, when given,
    // must outlive the matcher.
    explicit PatternMatcher(const SearchPattern& pattern, std::string_view glob = {},
                            PatternTimeBudget* budget = nullptr);

    // Whether the pattern matches somewhere in the text. `lowerText` is the text lower-cased, which
    // the fast wildcard matcher may read instead. A match that runs out of time or stack, or that
    // ICU would run after the budget is spent, counts as no match.
    bool found(std::string_view utf8, std::string_view lowerText);

  private:
    std::optional<AsciiGlob> glob_;
    PatternTimeBudget* budget_;
    std::shared_ptr<const icu::RegexPattern> compiled_; // outlives the matcher made from it
    std::unique_ptr<icu::RegexMatcher> matcher_;
    std::vector<UChar> utf16_;
    icu::UnicodeString input_;
};

} // namespace vistrel
