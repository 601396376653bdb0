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
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// Shared by the pattern matchers of one search. The time limit bounds one match, but a pattern that
// backtracks catastrophically on most names would still take a second per thousand entries. So
// the limit shrinks as a search's matches run out of time: the first time-outs get the full limit;
// after them every match gets the matcher's smallest limit, still hundreds of times what an
// ordinary name needs, so a name that matches at once still matches; only when the pattern has
// been slow on ten thousand names do its remaining ICU matches count as out of time
// without running, which holds a search over a million names to about a second.
class PatternTimeBudget {
  public:
    // ICU time-limit units (10,000 matcher steps each); 0 means the match does not run.
    static constexpr int32_t fullLimit = 3;
    static constexpr int32_t smallLimit = 1;
    static constexpr int fullLimitTimeOuts = 64;
    static constexpr int smallLimitTimeOuts = 10'000;

    int32_t limitForNextMatch() const {
        const int timeOuts = timeOuts_.load(std::memory_order_relaxed);
        if (timeOuts < fullLimitTimeOuts) return fullLimit;
        return timeOuts < fullLimitTimeOuts + smallLimitTimeOuts ? smallLimit : 0;
    }
    void recordTimeOut();

  private:
    std::atomic<int> timeOuts_{0};
};

class PatternMatcher {
  public:
    // Without a budget every match gets the full limit (about a millisecond), so that a pattern
    // with catastrophic backtracking cannot stall a search.

    // With a glob, ASCII texts are matched by the equivalent fast matcher. The budget, when given,
    // must outlive the matcher.
    explicit PatternMatcher(const SearchPattern& pattern, std::string_view glob = {},
                            PatternTimeBudget* budget = nullptr);

    // Whether the pattern matches somewhere in the text. Texts that lack a piece of plain text which
    // every match holds are answered without ICU. `lowerText` is the text lower-cased, which
    // the fast wildcard matcher may read instead. A match that runs out of time or stack, or that
    // the budget no longer lets run, counts as no match.
    bool found(std::string_view utf8, std::string_view lowerText);

  private:
    std::optional<AsciiGlob> glob_;
    std::vector<std::string> literals_; // text every match holds, tested before ICU runs
    bool caseSensitive_;
    PatternTimeBudget* budget_;
    std::shared_ptr<const icu::RegexPattern> compiled_; // outlives the matcher made from it
    std::unique_ptr<icu::RegexMatcher> matcher_;
    int32_t timeLimit_ = PatternTimeBudget::fullLimit;
    std::vector<UChar> utf16_;
    icu::UnicodeString input_;
};

} // namespace vistrel
