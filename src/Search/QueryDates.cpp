// Date expressions of the query language ("dm:" and "dc:" values), in the local calendar.
#include "Search/ParsedKorvaneQuery.h"

#include "Search/QueryText.h"

#include <unicode/calendar.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace vistrel {

namespace {

// A word and the threshold it stands for. The threshold is a pointer to member, so one static
// table serves every call while the caller's DateThresholds supplies the actual seconds.
struct DateWord {
    std::string_view word;
    int64_t DateThresholds::*min;
};

// These words set only a lower limit, so a timestamp in the future passes as well. "yesterday" and
// "ieri" need both limits and are handled in parseDateExpression instead.
const DateWord dateWords[] = {
    {"today", &DateThresholds::startOfToday},       {"oggi", &DateThresholds::startOfToday},
    {"thisweek", &DateThresholds::sevenDaysAgo},    {"week", &DateThresholds::sevenDaysAgo},
    {"settimana", &DateThresholds::sevenDaysAgo},   {"last7days", &DateThresholds::sevenDaysAgo},
    {"7d", &DateThresholds::sevenDaysAgo},          {"thismonth", &DateThresholds::thirtyDaysAgo},
    {"month", &DateThresholds::thirtyDaysAgo},      {"mese", &DateThresholds::thirtyDaysAgo},
    {"last30days", &DateThresholds::thirtyDaysAgo}, {"30d", &DateThresholds::thirtyDaysAgo},
    {"thisyear", &DateThresholds::startOfYear},     {"year", &DateThresholds::startOfYear},
    {"anno", &DateThresholds::startOfYear},
};

// A decimal integer with an optional leading "+", ASCII digits only.
std::optional<int64_t> readInteger(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt; // from_chars would take a sign
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the whole text to be consumed rejects "12a"; empty text and values beyond int64_t
    // come back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The calendar takes 32-bit fields. A plain cast would wrap, turning the year 4294969320 into
// 2024.
std::optional<int32_t> narrowed(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Milliseconds to seconds, dropping the fraction. The upper test uses >= 2^63 because the largest
// int64_t has no exact double, while -2^63 does and is allowed.
std::optional<int64_t> wholeSeconds(UDate millis) {
    const double seconds = std::trunc(millis / 1000.0);
    if (!std::isfinite(seconds) || seconds >= 9223372036854775808.0 || seconds < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<int64_t>(seconds);
}

// The instant of a local date and time; months and days may lie outside their usual range.
std::optional<UDate> localInstant(icu::Calendar& calendar, int64_t year, int64_t month, int64_t day,
                                  int32_t hour, int32_t minute, int32_t second) {
    // ICU counts months from zero. With the lenient calendar of parseISODate, month 13 becomes
    // January of the next year and 2024-02-30 becomes 1 March 2024.
    const auto y = narrowed(year), m = narrowed(month - 1), d = narrowed(day);
    if (!y || !m || !d) return std::nullopt;
    // A new calendar holds the current time, and set() leaves the milliseconds alone, so they must
    // be cleared first.
    calendar.clear();
    calendar.set(*y, *m, *d, hour, minute, second);
    UErrorCode status = U_ZERO_ERROR;
    const UDate instant = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return instant;
}

// A missing value stays missing and an overflow becomes missing, so the result of a parse can be
// shifted without a separate check.
std::optional<int64_t> checkedAdd(std::optional<int64_t> value, int64_t delta) {
    int64_t result = 0;
    if (!value || __builtin_add_overflow(*value, delta, &result)) return std::nullopt;
    return result;
}

// A missing limit makes the whole expression unreadable. Bounds with neither side set would let
// every value through in QueryMatcher.
std::optional<Bounds> from(std::optional<int64_t> min) {
    return min ? std::optional<Bounds>(Bounds{min, std::nullopt}) : std::nullopt;
}

std::optional<Bounds> upTo(std::optional<int64_t> max) {
    return max ? std::optional<Bounds>(Bounds{std::nullopt, max}) : std::nullopt;
}

} // namespace

// Seconds of the first or, with endOfPeriod, the last second of a year, month or day. How many
// numbers were read, in the order year, month, day, decides which period it is.
std::optional<int64_t> ParsedKorvaneQuery::parseISODate(std::string_view text, bool endOfPeriod) {
    std::vector<int64_t> numbers;
    for (std::string_view piece : CharacterView(text).split("-"))
        if (auto number = readInteger(piece)) numbers.push_back(*number);
    if (numbers.empty() || numbers.size() > 3) return std::nullopt;
    // A number on its own must look like a year, so "12" is refused. With a month or day present
    // the year is limited only by narrowed().
    if (numbers.size() == 1 && (numbers[0] < 1970 || numbers[0] > 2100)) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return std::nullopt;
    calendar->setLenient(true);

    std::optional<UDate> instant;
    if (numbers.size() == 1) {
        instant = endOfPeriod ? localInstant(*calendar, numbers[0], 12, 31, 23, 59, 59)
                              : localInstant(*calendar, numbers[0], 1, 1, 0, 0, 0);
    } else if (numbers.size() == 2) {
        instant = localInstant(*calendar, numbers[0], numbers[1], 1, 0, 0, 0);
        if (instant && endOfPeriod) {
            // One month later minus a second; when the month cannot be added, the start.
            UErrorCode addStatus = U_ZERO_ERROR;
            // The calendar still holds the start set by localInstant. For "2024-02" that is 1
            // February; adding a month gives 1 March 00:00:00, and 1000 ms less gives 29 February
            // 23:59:59.
            calendar->add(UCAL_MONTH, 1, addStatus);
            const UDate nextMonth = calendar->getTime(addStatus);
            if (U_SUCCESS(addStatus)) instant = nextMonth - 1000.0;
        }
    } else {
        instant = endOfPeriod ? localInstant(*calendar, numbers[0], numbers[1], numbers[2], 23, 59, 59)
                              : localInstant(*calendar, numbers[0], numbers[1], numbers[2], 0, 0, 0);
    }
    if (!instant) return std::nullopt;
    return wholeSeconds(*instant);
}

std::optional<Bounds> ParsedKorvaneQuery::parseDateExpression(std::string_view text,
                                                              const DateThresholds& thresholds) {
    // The last second of yesterday is one before today's start, as both limits are inclusive.
    if (text == "yesterday" || text == "ieri")
        return Bounds{thresholds.startOfYesterday, checkedAdd(thresholds.startOfToday, -1)};
    for (const DateWord& entry : dateWords)
        if (text == entry.word) return Bounds{thresholds.*entry.min, std::nullopt};

    const CharacterView characters(text);
    auto start = [](std::string_view date) { return parseISODate(date, false); };
    auto end = [](std::string_view date) { return parseISODate(date, true); };
    // The two-character operators come first, since ">=2024" also begins with ">". The strict
    // forms step one second past the period: ">2024-03-05" starts at 6 March 00:00:00, and "<2024"
    // ends with the last second of 2023.
    if (characters.beginsWith(">=")) return from(start(characters.dropFirst(2)));
    if (characters.beginsWith(">")) return from(checkedAdd(end(characters.dropFirst(1)), 1));
    if (characters.beginsWith("<=")) return upTo(end(characters.dropFirst(2)));
    if (characters.beginsWith("<")) return upTo(checkedAdd(start(characters.dropFirst(1)), -1));
    // "2023..2024" runs from 1 January 2023 00:00:00 to 31 December 2024 23:59:59, because the
    // right side is read as the end of its period.
    if (const size_t dots = text.find(".."); dots != std::string_view::npos) {
        const std::string_view rest = text.substr(dots + 2);
        if (rest.find("..") != std::string_view::npos) return std::nullopt;
        return Bounds{start(text.substr(0, dots)), end(rest)}; // an unreadable side stays open
    }
    // A bare date covers its whole period, so "2024" means all of that year.
    const auto min = start(text), max = end(text);
    if (!min || !max) return std::nullopt;
    return Bounds{min, max};
}

} // namespace vistrel
