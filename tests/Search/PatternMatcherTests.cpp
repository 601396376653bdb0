#include "Search/ParsedKorvaneQuery.h"
#include "Search/PatternMatcher.h"

#include <gtest/gtest.h>

using namespace vistrel;

// The fast wildcard matcher must give ICU's answer wherever it answers.
TEST(PatternMatcher, FastWildcardsAgreeWithICU) {
    const char* globs[] = {"*",     "a*",    "*a",    "a?c",   "*.jpg", "IMG_*.jpg", "*2024*",
                           "a*b*c", "?",     "*a*a*", "a.b",   "(x)*",  "*?",        "**",
                           "?*?",   "a\\b*", "[x]*",  "*.*.*", "ab*ba", "*ss*",      "k*"};
    const char* texts[] = {"",
                           "a",
                           "abc",
                           "IMG_0001.JPG",
                           "img_12.jpg",
                           "photo.jpg",
                           "2024",
                           "x2024y",
                           "aXbYc",
                           "aa",
                           "a.b",
                           "aab",
                           "(x)",
                           "a\\bc",
                           "[x]",
                           "a.b.c",
                           "abba",
                           "aba",
                           "strasse",
                           "K",
                           "\xE2\x84\xAA",
                           "stra\xC3\x9F"
                           "e",
                           "a\nb",
                           "ab\n",
                           "ab\r\nc",
                           "a b c"};
    for (bool caseSensitive : {false, true}) {
        for (const char* glob : globs) {
            const auto pattern = ParsedKorvaneQuery::wildcardToRegex(glob, caseSensitive);
            ASSERT_TRUE(pattern) << glob;
            PatternMatcher fast(*pattern, glob);
            PatternMatcher icu(*pattern);
            for (const char* text : texts)
                EXPECT_EQ(fast.found(text), icu.found(text))
                    << glob << " on " << text << (caseSensitive ? " (case-sensitive)" : "");
        }
    }
}

TEST(PatternMatcher, FindsAnywhereWithTheCaseRuleOfThePattern) {
    PatternMatcher insensitive(*SearchPattern::compile("st[aä]dt", false));
    EXPECT_TRUE(insensitive.found("Alte STADT.txt"));
    EXPECT_TRUE(insensitive.found("st\xC3\xA4"
                                  "dt"));
    PatternMatcher sensitive(*SearchPattern::compile("Stadt", true));
    EXPECT_FALSE(sensitive.found("stadt"));
    // Invalid UTF-8 is read with replacement characters.
    PatternMatcher replacement(*SearchPattern::compile("a\xEF\xBF\xBD"
                                                       "b",
                                                       true));
    EXPECT_TRUE(replacement.found("a\xFF"
                                  "b"));
}
