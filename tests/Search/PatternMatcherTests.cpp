#include "Models/TextFolding.h"
#include "Search/ParsedKorvaneQuery.h"
#include "Search/PatternMatcher.h"
#include "Search/RequiredLiterals.h"
#include "Search/SearchEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <set>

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

namespace {

// ICU's own answer, without any shortcut.
bool icuFinds(const SearchPattern& pattern, std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.compiled->matcher(input, status));
    return U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status);
}

template <size_t N>
std::string randomJoin(std::mt19937& random, const std::array<const char*, N>& pieces, int most) {
    std::string joined;
    const int count = std::uniform_int_distribution<int>(1, most)(random);
    for (int i = 0; i < count; ++i)
        joined += pieces[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
    return joined;
}

// Pieces of random patterns and texts: ASCII runs, classes, flags and quoting, and characters that
// ICU's case folding matches to ASCII text.
constexpr std::array<const char*, 44> patternPieces = {"img",
                                                       "IMG",
                                                       "_",
                                                       "2024",
                                                       "a",
                                                       "B",
                                                       "ss",
                                                       "k",
                                                       "s",
                                                       "i",
                                                       "fi",
                                                       "st",
                                                       ".",
                                                       "\\.",
                                                       "\\_",
                                                       "\\\\",
                                                       "[0-9]",
                                                       "[a-c]",
                                                       "[^x]",
                                                       "[]a]",
                                                       "[[a-z]&&[^q]]",
                                                       "\\d",
                                                       "\\w",
                                                       "\\s",
                                                       "\\b",
                                                       "^",
                                                       "$",
                                                       "(ab|cd)",
                                                       "(?i)",
                                                       "(?-i)",
                                                       "(?:x)",
                                                       "*",
                                                       "+",
                                                       "?",
                                                       "{2}",
                                                       "{0,2}",
                                                       "*?",
                                                       "|",
                                                       "\xC3\x9F",
                                                       "\xC3\xA9",
                                                       "\xE2\x84\xAA",
                                                       "\\Q.\\E",
                                                       "\\x41",
                                                       " "};
constexpr std::array<const char*, 22> textPieces = {"IMG_",     "img_",
                                                    "2024",     "1234",
                                                    ".jpg",     "report",
                                                    "a",        "B",
                                                    "ss",       "S",
                                                    "k",        "K",
                                                    "fi",       "st",
                                                    "\xC3\x9F", "\xE2\x84\xAA",
                                                    "\xC5\xBF", "\xEF\xAC\x81",
                                                    "\xC4\xB0", "\xC3\xA9",
                                                    "\n",       "\xFF"};

} // namespace

// Texts that lack a literal of the pattern are answered without ICU; the answer must be ICU's, also
// for texts that ICU's case folding matches in ways a byte search does not see.
TEST(PatternMatcher, LiteralPrefilterAgreesWithICUOnRandomPatterns) {
    std::mt19937 random(12);
    int compiled = 0;
    for (int p = 0; p < 3000; ++p) {
        const bool caseSensitive = p % 2 == 1;
        const std::string source = randomJoin(random, patternPieces, 5);
        const auto pattern = SearchPattern::compile(source, caseSensitive);
        if (!pattern) continue;
        ++compiled;
        PatternMatcher matcher(*pattern);
        for (int t = 0; t < 40; ++t) {
            const std::string text = randomJoin(random, textPieces, 6);
            ASSERT_EQ(matcher.found(text, lowerCased(text)), icuFinds(*pattern, text))
                << source << " on " << text << (caseSensitive ? " (case-sensitive)" : "");
        }
    }
    EXPECT_GT(compiled, 1000); // the pieces make mostly valid patterns
}

// Which literals a pattern yields decides how much ICU work is saved; the cases show the rules.
TEST(PatternMatcher, RequiredLiteralsOfPatterns) {
    struct Case {
        const char* pattern;
        bool caseSensitive;
        std::vector<std::string> literals;
    };
    const Case cases[] = {
        {"^IMG_[0-9]{4}", false, {"img_"}},
        {"^IMG_[0-9]{4}", true, {"IMG_"}},
        {"^IMG_.*\\.jpg$", false, {"img_", ".jpg"}},
        {"reports?", false, {"report"}},
        {"ab+c", false, {"a", "c"}},
        {"x(ab|cd)yz", false, {"yz", "x"}},
        {"a|b", false, {}},
        {"(?i)abc", true, {}},
        {"\\x41bc", false, {}},
        {"\\d{3}-\\d{4}", false, {"-"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requiredLiterals(c.pattern, c.caseSensitive), c.literals) << c.pattern;
}

// The search streams over the lower-cased names for a text that the pattern's every match holds
// and runs ICU only on the names that hold it, plus those whose case folding or NFC form can hide
// it. The listed names must be exactly those ICU finds, in both case modes.
TEST(PatternMatcher, StreamedPatternSearchAgreesWithICUOnRandomPatterns) {
    std::mt19937 random(21);
    std::vector<const char*> namePieces(textPieces.begin(), textPieces.end());
    namePieces.insert(namePieces.end(), {"IMG\xCC\x81", "a\xCC\x81", "\xCF\x82"}); // marks that compose
    SnapshotBuilder builder;
    std::vector<std::string> names;
    for (int i = 0; i < 600; ++i) {
        std::string name;
        for (int piece = std::uniform_int_distribution<int>(1, 6)(random); piece > 0; --piece)
            name += namePieces[std::uniform_int_distribution<size_t>(0, namePieces.size() - 1)(random)];
        builder.add("/home/u", name);
        names.push_back(name);
    }
    const IndexSnapshot snapshot = builder.build();
    int streamed = 0;
    for (int p = 0; p < 400; ++p) {
        const bool caseSensitive = p % 2 == 1;
        const std::string source = randomJoin(random, patternPieces, 4);
        const auto pattern = SearchPattern::compile(source, caseSensitive);
        if (!pattern || source.find_first_not_of(' ') == std::string::npos || source.front() == ' ' ||
            source.back() == ' ')
            continue; // the query is trimmed
        streamed += !requiredLiterals(source, false).empty();
        SearchOptions options;
        options.query = source;
        options.useRegex = true;
        options.caseSensitive = caseSensitive;
        options.showHiddenFiles = true;
        options.maxResults = 100000;
        std::multiset<std::string> listed;
        for (const auto& item : SearchEngine().search(snapshot, options).items)
            listed.insert(item.name);
        std::multiset<std::string> expected;
        for (const std::string& name : names)
            if (icuFinds(*pattern, name)) expected.insert(name);
        ASSERT_EQ(listed, expected) << source << (caseSensitive ? " (case-sensitive)" : "");
    }
    EXPECT_GT(streamed, 100);
}
