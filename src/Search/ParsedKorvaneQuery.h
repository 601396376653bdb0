// The query language: turns the text of the search field into an ordered list of conditions that
// an entry must all satisfy. Parsing never fails; a piece that cannot be read adds no condition or
// an open one.
#pragma once

#include "Models/FileModels.h"
#include "Search/SearchPattern.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vistrel {

// Inclusive bounds; an absent bound leaves that side open.
struct Bounds {
    std::optional<int64_t> min;
    std::optional<int64_t> max;
    bool operator==(const Bounds&) const = default;
};

struct ParsedKorvaneQuery {
    // Texts are lower-cased (or, with the case switch on, as typed) and always NFC.
    struct Substring {
        std::string text;
        bool negated = false;
        bool operator==(const Substring&) const = default;
    };
    struct OrSubstrings {
        std::vector<std::string> texts; // at least two, in typed order
        bool operator==(const OrSubstrings&) const = default;
    };
    struct Wildcard {
        std::string glob; // the "*" and "?" pattern as typed
        SearchPattern pattern;
        bool negated = false;
        bool operator==(const Wildcard&) const = default;
    };
    struct Regex {
        SearchPattern pattern;
        bool negated = false;
        bool operator==(const Regex&) const = default;
    };
    struct Extensions {
        std::vector<std::string> extensions; // a set: sorted, unique, lower-case, without dot
        bool negated = false;
        bool operator==(const Extensions&) const = default;
    };
    struct SizeRange {
        Bounds bytes;
        bool operator==(const SizeRange&) const = default;
    };
    struct DateRange {
        DateFieldMode field = DateFieldMode::modified;
        Bounds seconds;
        bool operator==(const DateRange&) const = default;
    };
    struct PathSubstring {
        std::string text;
        bool operator==(const PathSubstring&) const = default;
    };
    struct OnlyFolders {
        bool operator==(const OnlyFolders&) const = default;
    };
    struct OnlyFiles {
        bool operator==(const OnlyFiles&) const = default;
    };
    using Condition = std::variant<Substring, OrSubstrings, Wildcard, Regex, Extensions, SizeRange, DateRange,
                                   PathSubstring, OnlyFolders, OnlyFiles>;

    // The name condition of a "content:" token; no ordinary name contains it.
    static constexpr std::string_view contentOnlyMarker = "__CONTENT_ONLY_QUERY__";

    std::vector<Condition> conditions;
    bool caseSensitive = false;
    bool matchFullPath = false;

    ParsedKorvaneQuery(std::string_view rawQuery, bool caseSensitive, bool forceRegex, bool matchFullPath,
                       const DateThresholds& thresholds);

    // Splits at white space outside double quotes; quotes flip the quoting and vanish.
    static std::vector<std::string> tokenize(std::string_view text);
    // The "*" and "?" pattern as an ICU pattern anchored at both ends; nothing when it does not compile.
    static std::optional<SearchPattern> wildcardToRegex(std::string_view token, bool caseSensitive);
    // The bounds of a lower-cased size text; nothing means no condition.
    static std::optional<Bounds> parseSizeExpression(std::string_view text);
    // A byte count such as 1.5mb or 10k; nothing when unreadable or out of range.
    static std::optional<int64_t> parseByteString(std::string_view text);
    // The bounds of a lower-cased date text, in seconds since 1970; nothing means no condition.
    static std::optional<Bounds> parseDateExpression(std::string_view text, const DateThresholds& thresholds);
    // The first (or, with endOfPeriod, the last) second of the year, month or day that a text such
    // as 2024, 2024-03 or 2024-03-15 names, in the local calendar.
    static std::optional<int64_t> parseISODate(std::string_view text, bool endOfPeriod);

  private:
    void addCondition(std::string_view token, const DateThresholds& thresholds);
};

} // namespace vistrel
