/*
 * Answers whether a pattern matches a text, trying the cheapest test first: required literals,
 * then the fast glob, then the ICU matcher under a time limit. Matchers that share a budget report
 * their time-outs to it, and it lowers the limit for the matches that follow.
 */
#include "Search/PatternMatcher.h"

#include "Platform/DebugLog.h"
#include "Search/RequiredLiterals.h"

#include <unicode/ustring.h>

namespace vistrel {

void PatternTimeBudget::recordTimeOut() {
    // The atomic increment gives each count to one thread only, so each of the two messages, at 64
    // and at 10,064 time-outs, is logged once per budget.
    const int timeOuts = timeOuts_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (timeOuts == fullLimitTimeOuts || timeOuts == fullLimitTimeOuts + smallLimitTimeOuts)
        debuglog::report(debuglog::Area::search, [&] {
            return "regular expression ran out of time on " + std::to_string(timeOuts) + " names; " +
                   (timeOuts == fullLimitTimeOuts ? "the rest get the small limit" : "the rest are not run");
        });
}

PatternMatcher::PatternMatcher(const SearchPattern& pattern, std::string_view glob, PatternTimeBudget* budget)
    : literals_(requiredLiterals(pattern.source, pattern.caseSensitive)),
      caseSensitive_(pattern.caseSensitive), budget_(budget), compiled_(pattern.compiled) {
    if (!glob.empty()) glob_ = AsciiGlob::make(glob, pattern.caseSensitive);
    // Without a usable ICU matcher, found can still answer through the glob; other texts count as
    // no match.
    if (!compiled_) return;
    UErrorCode status = U_ZERO_ERROR;
    matcher_.reset(compiled_->matcher(status));
    if (U_SUCCESS(status) && matcher_) matcher_->setTimeLimit(timeLimit_, status);
    if (U_FAILURE(status)) matcher_.reset();
}

bool PatternMatcher::found(std::string_view utf8, std::string_view lowerText) {
    // Most names lack a literal: a substring search turns them away before any matcher looks.
    if (literalsRuleOut(literals_, caseSensitive_, utf8, lowerText)) return false;
    if (glob_)
        if (const std::optional<bool> answer = glob_->match(utf8, lowerText)) return *answer;
    if (!matcher_) return false;
    if (budget_ != nullptr) {
        const int32_t limit = budget_->limitForNextMatch();
        if (limit == 0) return false;
        // The matcher keeps its limit from one text to the next, so it is set only when the budget
        // has changed it.
        if (limit != timeLimit_) {
            UErrorCode limitStatus = U_ZERO_ERROR;
            matcher_->setTimeLimit(limit, limitStatus);
            timeLimit_ = limit;
        }
    }
    // UTF-8 never needs more UTF-16 units than it has bytes.
    if (utf16_.size() < utf8.size() + 1) utf16_.resize(utf8.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16_.data(), static_cast<int32_t>(utf16_.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return false;
    input_.setTo(false, utf16_.data(), length); // a read-only alias, no copy
    // The matcher refers to input_, which in turn refers to utf16_, so neither may change until
    // find has returned.
    matcher_->reset(input_);
    const bool hit = matcher_->find(status);
    if (budget_ != nullptr && (status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW))
        budget_->recordTimeOut();
    return hit && U_SUCCESS(status);
}

} // namespace vistrel
