// Runs one compiled pattern of a query against entry texts. ICU matchers are not shareable, so
// every matching thread makes its own; the per-text work reuses its buffers and allocates nothing
// once they have grown.
#pragma once

#include "Search/AsciiGlob.h"
#include "Search/SearchPattern.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vistrel {

class PatternMatcher {
  public:
    // Bound on the work of one match, in ICU's time-limit units (10,000 matcher steps each; about
    // a millisecond in all), so that a pattern with catastrophic backtracking cannot stall a search.
    static constexpr int32_t matchTimeLimit = 3;

    // With a glob, ASCII texts are matched by the equivalent fast matcher.
    explicit PatternMatcher(const SearchPattern& pattern, std::string_view glob = {});

    // Whether the pattern matches somewhere in the text. A match that runs out of time or stack
    // counts as no match.
    bool found(std::string_view utf8);

  private:
    std::optional<AsciiGlob> glob_;
    std::shared_ptr<const icu::RegexPattern> compiled_; // outlives the matcher made from it
    std::unique_ptr<icu::RegexMatcher> matcher_;
    std::vector<UChar> utf16_;
    icu::UnicodeString input_;
};

} // namespace vistrel
