/*
 * Checks how the text of a query becomes a list of typed conditions. The tests go from the outside
 * in: splitting into tokens, turning tokens into conditions, the mode that takes the whole text as
 * one expression, and then the static parsers for wildcards, sizes and dates on their own.
 * Relative dates are measured against made-up thresholds and calendar dates against constants for
 * Europe/Rome, so the results depend neither on the clock nor on the machine's zone.
 */
#include "Search/ParsedKorvaneQuery.h"

#include <gtest/gtest.h>

using namespace vistrel;
using Q = ParsedKorvaneQuery;

namespace {

constexpr int64_t KiB = 1024;
constexpr int64_t MiB = 1024 * KiB;

// Seconds since 1970 of local times in Europe/Rome (see FixedLocale.cpp).
constexpr int64_t start2024 = 1704063600;      // 2024-01-01 00:00:00
// Ends are inclusive: each is the last second of its period, one less than the start of the next.
constexpr int64_t end2024 = 1735685999;        // 2024-12-31 23:59:59
constexpr int64_t startMarch2024 = 1709247600; // 2024-03-01 00:00:00
// The lost hour makes this month 2,674,800 seconds long instead of 2,678,400. Adding 31 days of
// 86,400 seconds to its start would miss the end by an hour.
constexpr int64_t endMarch2024 = 1711922399;   // 2024-03-31 23:59:59, the night clocks go forward
constexpr int64_t startApril2024 = 1711922400;
constexpr int64_t endMay2024 = 1717192799;
constexpr int64_t startMay2024 = 1714514400;
constexpr int64_t endMayFirst2024 = 1714600799;
constexpr int64_t startJanuary2025 = 1735686000;
constexpr int64_t endJanuary2025 = 1738364399;

// The day values are whole days apart: yesterday is 900000 - 86400 = 813600, seven days ago 900000
// - 604800 = 295200 and thirty days ago 900000 - 2592000 = -1692000. All values differ, so a
// keyword that reads the wrong field shows up in the result.
DateThresholds fixedThresholds() {
    DateThresholds t(0);
    t.now = 1000000;
    t.startOfToday = 900000;
    t.startOfYesterday = 813600;
    t.startOfThisWeek = 700000;
    t.startOfThisMonth = 600000;
    t.sevenDaysAgo = 295200;
    t.thirtyDaysAgo = -1692000;
    t.startOfYear = -5000000;
    return t;
}

SearchPattern pattern(std::string source, bool caseSensitive = false) {
    // The last member stays null, so the tables can match only as long as patterns are compared by
    // source and case flag and not by their compiled expression.
    return SearchPattern{std::move(source), caseSensitive, nullptr};
}

std::vector<Q::Condition> parse(std::string_view query, bool caseSensitive = false, bool forceRegex = false) {
    // The fourth argument asks for full path matching, which has no part in these conditions. The
    // list is returned by value and so outlives the temporary query.
    return Q(query, caseSensitive, forceRegex, false, fixedThresholds()).conditions;
}

} // namespace

TEST(ParsedKorvaneQuery, Tokenize) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Straight quotes are removed and only protect the blanks between them; they do not start a
    // new token, so ab"c d"e stays in one piece. An empty pair of quotes leaves no token at all.
    const Case cases[] = {
        {"report 2024", {"report", "2024"}},
        {"ab\"c d\"e", {"abc de"}},
        {"\"a  b", {"a  b"}}, // an unclosed quote keeps the rest, blanks included
        {"  a \n\t b  ", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\xE3\x80\x80"
         "b",
         {"a", "b"}}, // ideographic space
        {"\xE2\x80\x9C"
         "a b\xE2\x80\x9D",
         {"\xE2\x80\x9C"
          "a",
          "b\xE2\x80\x9D"}}, // typographic quotes
        {"\"\"", {}},
        {"", {}},
        // A quote carrying a combining mark is an ordinary character.
        {"x\"\xCC\x81y z", {"x\"\xCC\x81y", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Q::tokenize(c.text), c.tokens);
    }
}

TEST(ParsedKorvaneQuery, TokensBecomeConditions) {
    struct Case {
        const char* query;
        bool caseSensitive;
        std::vector<Q::Condition> conditions;
    };
    // The tables expect this marker wherever a content: token stands. The searched word itself
    // does not appear in the condition.
    const std::string marker(Q::contentOnlyMarker);
    // Keywords are read in any case. A leading "!" negates texts, extensions, expressions and
    // wildcards, swaps folders with files, and has no effect on content, path, size, date and "|"
    // conditions. A value that cannot be read usually drops the token, yet "size:>=abc" leaves a
    // range open at both ends. Wildcards go before "|", so "a|b*" is a single pattern, and "*.PDF"
    // becomes an extension because nothing but a plain ending follows the dot.
    const Case cases[] = {
        {"\"two words\"", false, {Q::Substring{"two words"}}},
        {"two Words", false, {Q::Substring{"two"}, Q::Substring{"words"}}},
        {"Report", true, {Q::Substring{"Report"}}},
        {"E\xCC\x81t\xC3\xA9", false, {Q::Substring{"\xC3\xA9t\xC3\xA9"}}}, // NFC, lower-cased
        {"E\xCC\x81", true, {Q::Substring{"\xC3\x89"}}},                    // NFC, case kept
        {"!", false, {Q::Substring{"!"}}},
        {"!!x", false, {Q::Substring{"!x", true}}},
        {"!report", false, {Q::Substring{"report", true}}},
        {"content:budget", false, {Q::Substring{marker}}},
        {"!Content:budget", true, {Q::Substring{marker}}},
        {"ext:.PDF;doc,,txt", false, {Q::Extensions{{"doc", "pdf", "txt"}}}},
        {"!ext:pdf", false, {Q::Extensions{{"pdf"}, true}}},
        {"ext:", false, {}},
        {"ext:.", false, {}},
        {"FOLDER:", false, {Q::OnlyFolders{}}},
        {"!folder:", false, {Q::OnlyFiles{}}},
        {"type:Folder", false, {Q::OnlyFolders{}}},
        {"files:", false, {Q::OnlyFiles{}}},
        {"!type:file", false, {Q::OnlyFolders{}}},
        {"folder:x", false, {Q::Substring{"folder:x"}}},
        {"path:Docs/Work", false, {Q::PathSubstring{"docs/work"}}},
        {"!parent:Docs", true, {Q::PathSubstring{"Docs"}}},
        {"path:", false, {}},
        {"regex:^IMG_[0-9]{4}", false, {Q::Regex{pattern("^IMG_[0-9]{4}")}}},
        {"!REGEX:AbC", true, {Q::Regex{pattern("AbC", true), true}}},
        {"regex:[", false, {}},
        {"size:10kb", false, {Q::SizeRange{{10 * KiB, std::nullopt}}}},
        {"!size:>1mb", false, {Q::SizeRange{{MiB + 1, std::nullopt}}}},
        {"size:abc", false, {}},
        {"size:>=abc", false, {Q::SizeRange{{std::nullopt, std::nullopt}}}},
        {"SIZE:Tiny", false, {Q::SizeRange{{1, 10 * KiB}}}},
        {"dc:7d", false, {Q::DateRange{DateFieldMode::created, {295200, std::nullopt}}}},
        {"dc:week", false, {Q::DateRange{DateFieldMode::created, {295200, std::nullopt}}}},
        {"!DM:Ieri", false, {Q::DateRange{DateFieldMode::modified, {813600, 899999}}}},
        {"dm:2024", false, {Q::DateRange{DateFieldMode::modified, {start2024, end2024}}}},
        {"dm:1969", false, {}},
        {"dm:x..y", false, {Q::DateRange{DateFieldMode::modified, {std::nullopt, std::nullopt}}}},
        {"a|B|", false, {Q::OrSubstrings{{"a", "b"}}}},
        {"!a|b", false, {Q::OrSubstrings{{"a", "b"}}}},
        {"a|", false, {Q::Substring{"a|"}}},
        {"a|b*", false, {Q::Wildcard{"a|b*", pattern("^a\\|b.*$")}}},
        {"!IMG_????.jpg", true, {Q::Wildcard{"IMG_????.jpg", pattern("^IMG_....\\.jpg$", true), true}}},
        {"*.PDF", false, {Q::Extensions{{"pdf"}}}},
        {"!*.tar.gz", false, {Q::Extensions{{"tar.gz"}, true}}},
        {"*.", false, {Q::Wildcard{"*.", pattern("^.*\\.$")}}},
        {"*.j?g", false, {Q::Wildcard{"*.j?g", pattern("^.*\\.j.g$")}}},
        // A "*" carrying a combining mark stands for itself, which does not compile: a plain text.
        {"a*\xCC\x81", false, {Q::Substring{"a*\xCC\x81"}}},
        {"report ext:pdf size:>1mb",
         false,
         {Q::Substring{"report"}, Q::Extensions{{"pdf"}}, Q::SizeRange{{MiB + 1, std::nullopt}}}},
        {" \n\t\xC2\xA0", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Conditions are compared in order, so the last cases also show that they keep the order
        // of their tokens and that blank text gives none.
        EXPECT_EQ(parse(c.query, c.caseSensitive), c.conditions);
    }
}

TEST(ParsedKorvaneQuery, RegexModeTakesTheWholeText) {
    // The text is trimmed at both ends but not split: the quotes and "ext:" stay part of the
    // expression. One that does not compile, or blank text, leaves the list empty.
    EXPECT_EQ(parse("  a \"b\" ext:x ", false, true),
              std::vector<Q::Condition>{Q::Regex{pattern("a \"b\" ext:x")}});
    EXPECT_EQ(parse("Ab", true, true), std::vector<Q::Condition>{Q::Regex{pattern("Ab", true)}});
    EXPECT_TRUE(parse("[", false, true).empty());
    EXPECT_TRUE(parse(" \n ", false, true).empty());

    const Q query("x", true, false, true, fixedThresholds());
    EXPECT_TRUE(query.caseSensitive);
    EXPECT_TRUE(query.matchFullPath);
}

TEST(ParsedKorvaneQuery, WildcardPatterns) {
    // Only "*" and "?" have a meaning, becoming ".*" and "."; the other special characters are
    // escaped. The anchors make the pattern cover the whole name and not just a part of it.
    EXPECT_EQ(Q::wildcardToRegex("a.b*?(x)[]{}^$\\|+", false)->source,
              "^a\\.b.*.\\(x\\)\\[\\]\\{\\}\\^\\$\\\\\\|\\+$");
    const auto insensitive = Q::wildcardToRegex("IMG_*.jpg", false);
    // Both the optional and the pointer inside it are tested, because the next line goes through
    // both.
    ASSERT_TRUE(insensitive && insensitive->compiled);
    EXPECT_EQ(insensitive->compiled->flags(), UREGEX_CASE_INSENSITIVE);
    EXPECT_EQ(Q::wildcardToRegex("IMG_*.jpg", true)->compiled->flags(), 0u);
}

TEST(ParsedKorvaneQuery, ByteCounts) {
    struct Case {
        const char* text;
        std::optional<int64_t> bytes;
    };
    // Digits and points are gathered into the number and the other characters into the unit,
    // wherever they stand: "1k5" gives 15 and "k", or 15360 bytes. A unit that is not known counts
    // as bytes, which is why "1e5" is 15. The number passes through a double, so
    // 9223372036854775807 rounds up to 2^63 and is refused, while 2^63 - 1024, the largest double
    // below that, is accepted exactly.
    const Case cases[] = {
        {"1.5mb", 1572864},
        {"1k5", 15 * KiB}, // digits gather wherever they stand
        {"-5", 5},         // the minus sign is part of the unit text
        {".5k", 512},
        {"5.", 5},
        {"0.9", 0}, // truncated toward zero
        {"  7\t", 7},
        {"10KB", 10 * KiB},
        {"2g", 2 * 1024 * MiB},
        {"8tb", 8 * 1024 * 1024 * MiB},
        {"1 kb", 1}, // a unit with a blank in it is no unit
        {"1e5", 15},
        {"1..2", std::nullopt},
        {"", std::nullopt},
        {"kb", std::nullopt},
        {"\xC2\xBD", std::nullopt},            // a numeric fraction character
        {"\xD9\xA1\xD9\xA2", std::nullopt},    // non-ASCII digits
        {"9999999t", std::nullopt},            // beyond 64 bits
        {"9223372036854775807", std::nullopt}, // rounds to 2^63 in double precision
        {"9223372036854774784", 9223372036854774784},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "1k",
         0}, // below the smallest double: reads as zero
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "9999999999999999999999999999999999999999",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Q::parseByteString(c.text), c.bytes);
    }
}

TEST(ParsedKorvaneQuery, SizeExpressions) {
    struct Case {
        const char* text;
        std::optional<Bounds> bounds;
    };
    // Both bounds are inclusive, so the strict signs move by one byte: ">1mb" starts at 1048577
    // and "<1mb" ends at 1048575. The upper bound does not go below zero, hence 0 for "<0". A bare
    // size is a minimum, not an exact value. An unreadable number after ">" or "<" gives nothing,
    // but after ">=" or "<=" and at the ends of ".." it only leaves that side open.
    const Case cases[] = {
        {"empty", Bounds{0, 0}},
        {"small", Bounds{10 * KiB, 100 * KiB}},
        {"giant", Bounds{128 * MiB, std::nullopt}},
        {"10kb", Bounds{10 * KiB, std::nullopt}},
        {">1mb", Bounds{MiB + 1, std::nullopt}},
        {">=1mb", Bounds{MiB, std::nullopt}},
        {"<=1mb", Bounds{std::nullopt, MiB}},
        {"<1mb", Bounds{std::nullopt, MiB - 1}},
        {"<1", Bounds{std::nullopt, 0}},
        {"<0", Bounds{std::nullopt, 0}},
        {"..1mb", Bounds{std::nullopt, MiB}},
        {"1k..2k", Bounds{KiB, 2 * KiB}},
        {"x..", Bounds{std::nullopt, std::nullopt}},
        {"1..2..3", std::nullopt}, // three pieces: read as a bare size, which is unreadable
        {">x", std::nullopt},
        {"<x", std::nullopt},
        {">=x", Bounds{std::nullopt, std::nullopt}},
        {"<=", Bounds{std::nullopt, std::nullopt}},
        {"letters", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Q::parseSizeExpression(c.text), c.bounds);
    }
}

TEST(ParsedKorvaneQuery, CalendarDates) {
    struct Case {
        const char* text;
        std::optional<int64_t> start;
        std::optional<int64_t> end;
    };
    // Pieces that are not numbers are dropped before the rest is read as year, month and day, so
    // "2024-ab-05" means May 2024. Month 13 runs on into January 2025. A year alone is refused for
    // 1969 and 2101, but with a month 1969 passes: December starts at -2682000, which is 31 days
    // and one hour before 1970 in UTC, because Rome is an hour ahead.
    const Case cases[] = {
        {"2024", start2024, end2024},
        {"+2024", start2024, end2024},
        {"2024-03", startMarch2024, endMarch2024},
        {"2024-03-", startMarch2024, endMarch2024},
        {"2024-ab-05", startMay2024, endMay2024},
        {"2024-05-01", startMay2024, endMayFirst2024},
        {"2024-13", startJanuary2025, endJanuary2025}, // months are not range-tested
        {"1969-12", -2682000, -3601},                  // nor is the year of a month
        {"1969", std::nullopt, std::nullopt},
        {"2101", std::nullopt, std::nullopt},
        {"1-2-3-4", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"99999999999-1", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The flag chooses between the first and the last second of the period that the text
        // names, so each text is read twice.
        EXPECT_EQ(Q::parseISODate(c.text, false), c.start);
        EXPECT_EQ(Q::parseISODate(c.text, true), c.end);
    }
}

TEST(ParsedKorvaneQuery, DateExpressions) {
    // The same thresholds go into the expected bounds and into the call below, so the keyword
    // cases follow any change to them.
    const DateThresholds t = fixedThresholds();
    struct Case {
        const char* text;
        std::optional<Bounds> bounds;
    };
    // Signs work on the whole period: ">2024-03" starts with April, "<2024" ends one second before
    // the year, ">=" takes the period's first second and "<=" its last. A ".." range runs from the
    // start of the left period to the end of the right one. Unlike the size form, "<=" without a
    // date gives no bounds at all, although "x..y" still gives an open range.
    const Case cases[] = {
        {"today", Bounds{t.startOfToday, std::nullopt}},
        {"oggi", Bounds{t.startOfToday, std::nullopt}},
        {"yesterday", Bounds{t.startOfYesterday, t.startOfToday - 1}},
        {"settimana", Bounds{t.sevenDaysAgo, std::nullopt}},
        {"30d", Bounds{t.thirtyDaysAgo, std::nullopt}},
        {"mese", Bounds{t.thirtyDaysAgo, std::nullopt}},
        {"anno", Bounds{t.startOfYear, std::nullopt}},
        {"2024", Bounds{start2024, end2024}},
        {">=2024", Bounds{start2024, std::nullopt}},
        {">2024-03", Bounds{startApril2024, std::nullopt}},
        {"<=2024-05-01", Bounds{std::nullopt, endMayFirst2024}},
        {"<2024", Bounds{std::nullopt, start2024 - 1}},
        {"2024-03..2024-05", Bounds{startMarch2024, endMay2024}},
        {"..2024", Bounds{std::nullopt, end2024}},
        {"x..y", Bounds{std::nullopt, std::nullopt}},
        {"2024..2024..2024", std::nullopt},
        {">x", std::nullopt},
        {"<=", std::nullopt},
        {"1969", std::nullopt},
        {"week2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Q::parseDateExpression(c.text, t), c.bounds);
    }
}
