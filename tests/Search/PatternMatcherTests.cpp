#include "Models/TextFolding.h"
#include "Search/ParsedKorvaneQuery.h"
#include "Search/PatternMatcher.h"

#include <gtest/gtest.h>

using namespace vistrel;

// The fast wildcard matcher must give ICU's answer wherever it answers.
TEST(PatternMatcher, FastWildcardsAgreeWithICU) {
    const char* globs[] = {"*",     "a*",   "*a",   "a?c",  "*.jpg", "IMG_*.jpg", "*2024*", "a*b*c", "?",
                           "*a*a*", "a.b",  "(x)*", "*?",   "**",    "?*?",       "a\\b*",  "[x]*",  "*.*.*",
                           "ab*ba", "*ss*", "k*",   "*fi*", "*?e*",  "caf?",      "*i*",    "*j*"};
    const char* texts[] = {
        "", "a", "abc", "IMG_0001.JPG", "img_12.jpg", "photo.jpg", "2024", "x2024y", "aXbYc", "aa", "a.b",
        "aab", "(x)", "a\\bc", "[x]", "a.b.c", "abba", "aba", "strasse", "K", "a b c",
        // Line terminators, where ICU's "." stops.
        "a\nb", "ab\n", "ab\r\nc", "x\xE2\x80\xA8y",
        // Characters that case-insensitive matching folds to ASCII (Kelvin sign, sharp s, fi ligature,
        // capital dotted I, j caron) and one that it does not (dotless i).
        "\xE2\x84\xAA",
        "stra\xC3\x9F"
        "e",
        "\xEF\xAC\x81le", "d\xC4\xB1r", "\xC4\xB0z", "\xC7\xB0",
        // Other non-ASCII text: precomposed and decomposed accents, an emoji, invalid UTF-8.
        "\xC3\x89t\xC3\xA9_2024.jpg", "cafe\xCC\x81", "caf\xC3\xA9", "IMG_\xC3\xA9.jpg",
        "\xF0\x9F\x98\x80"
        "2024",
        "a\xFF"
        "bc"};
    for (bool caseSensitive : {false, true}) {
        for (const char* glob : globs) {
            const auto pattern = ParsedKorvaneQuery::wildcardToRegex(glob, caseSensitive);
            ASSERT_TRUE(pattern) << glob;
            PatternMatcher fast(*pattern, glob);
            PatternMatcher icu(*pattern);
            for (const char* text : texts) {
                const std::string lower = lowerCased(text);
                EXPECT_EQ(fast.found(text, lower), icu.found(text, lower))
                    << glob << " on " << text << (caseSensitive ? " (case-sensitive)" : "");
            }
        }
    }
}

TEST(PatternMatcher, FindsAnywhereWithTheCaseRuleOfThePattern) {
    PatternMatcher insensitive(*SearchPattern::compile("st[aä]dt", false));
    EXPECT_TRUE(insensitive.found("Alte STADT.txt", ""));
    EXPECT_TRUE(insensitive.found("st\xC3\xA4"
                                  "dt",
                                  ""));
    PatternMatcher sensitive(*SearchPattern::compile("Stadt", true));
    EXPECT_FALSE(sensitive.found("stadt", ""));
    // Invalid UTF-8 is read with replacement characters.
    PatternMatcher replacement(*SearchPattern::compile("a\xEF\xBF\xBD"
                                                       "b",
                                                       true));
    EXPECT_TRUE(replacement.found("a\xFF"
                                  "b",
                                  ""));
}

TEST(PatternMatcher, PathologicalPatternsRunOutOfTimeAndThenOutOfBudget) {
    const auto pattern = SearchPattern::compile("(a+)+$|ok", false);
    const std::string pathological = std::string(60, 'a') + "!";
    // Catastrophic backtracking hits the time limit: no match, and the matcher stays usable.
    PatternMatcher unbounded(*pattern);
    EXPECT_FALSE(unbounded.found(pathological, ""));
    EXPECT_TRUE(unbounded.found("ok", "ok"));

    PatternTimeBudget budget;
    PatternMatcher matcher(*pattern, {}, &budget);
    for (int i = 0; i < PatternTimeBudget::fullLimitTimeOuts; ++i)
        EXPECT_FALSE(matcher.found(pathological, ""));
    // With the full-limit time-outs spent, a name that matches at once still matches; a
    // pathological one runs out of the smaller limit.
    EXPECT_EQ(budget.limitForNextMatch(), PatternTimeBudget::smallLimit);
    EXPECT_TRUE(matcher.found("ok", "ok"));
    EXPECT_TRUE(matcher.found("aaaa", "aaaa"));
    EXPECT_FALSE(matcher.found(pathological, ""));
    // Only a pattern slow on ten thousand names stops running.
    for (int i = 1; i < PatternTimeBudget::smallLimitTimeOuts; ++i)
        budget.recordTimeOut();
    EXPECT_EQ(budget.limitForNextMatch(), 0);
    EXPECT_FALSE(matcher.found("ok", "ok"));
}
