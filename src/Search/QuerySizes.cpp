// Size expressions of the query language ("size:" values).
#include "Search/ParsedKorvaneQuery.h"

#include "Models/TextFolding.h"
#include "Search/QueryText.h"

#include <charconv>
#include <cmath>

namespace vistrel {

namespace {

// A named range in bytes, with both ends inclusive. QueryMatcher applies size ranges to files
// only, so "empty" does not find folders.
struct SizeWord {
    std::string_view word;
    Bounds bytes;
};

// Units are binary: "1mb" is 1048576 bytes, not a million.
constexpr int64_t KiB = 1024;
constexpr int64_t MiB = 1024 * KiB;
constexpr int64_t GiB = 1024 * MiB;
constexpr int64_t TiB = 1024 * GiB;

// Neighbouring words share their boundary value.
const SizeWord sizeWords[] = {
    {"empty", {0, 0}},
    {"tiny", {1, 10 * KiB}},
    {"small", {10 * KiB, 100 * KiB}},
    {"medium", {100 * KiB, MiB}},
    {"large", {MiB, 16 * MiB}},
    {"huge", {16 * MiB, 128 * MiB}},
    {"gigantic", {128 * MiB, std::nullopt}},
    {"giant", {128 * MiB, std::nullopt}},
};

// C-locale decimal syntax: ASCII digits with at most one "." anywhere, at least one digit.
std::optional<double> readDecimal(std::string_view text) {
    // The characters are checked by hand because from_chars would also take "1e3", "inf", "nan"
    // and a leading minus.
    bool sawDigit = false;
    bool sawDot = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            sawDigit = true;
        } else if (c == '.' && !sawDot) {
            sawDot = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text and a lone ".".
    if (!sawDigit) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large stays unreadable, as its product would not
        // be finite anyway.
        const std::string_view whole = text.substr(0, text.find('.'));
        // The digits before the dot tell the two cases apart: only zeros, or nothing, there means
        // the value was too small, while a number of 400 nines was too large.
        if (whole.find_first_not_of('0') == std::string_view::npos) return 0.0;
        return std::nullopt;
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

// Case does not matter, and a unit not listed here, or none, counts as bytes.
int64_t unitMultiplier(std::string_view unitText) {
    const std::string unit = lowerCased(unitText);
    if (unit == "kb" || unit == "k") return KiB;
    if (unit == "mb" || unit == "m") return MiB;
    if (unit == "gb" || unit == "g") return GiB;
    if (unit == "tb" || unit == "t") return TiB;
    return 1;
}

} // namespace

std::optional<int64_t> ParsedKorvaneQuery::parseByteString(std::string_view text) {
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty()) return std::nullopt;
    std::string number;
    std::string unit;
    // Numeric characters beyond ASCII, such as "½", go to the number too, where readDecimal
    // refuses them; left in the unit they would be ignored.
    for (std::string_view character : userCharacters(trimmed))
        (character == "." || isNumericCharacter(character) ? number : unit) += character;
    const std::optional<double> value = readDecimal(number);
    if (!value) return std::nullopt;
    // A fraction of a byte is dropped: "1.5k" is 1536, and "0.3k" is 307.2 and becomes 307.
    const double bytes = std::trunc(*value * static_cast<double>(unitMultiplier(unit)));
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(bytes) || bytes >= 9223372036854775808.0 || bytes < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<int64_t>(bytes);
}

std::optional<Bounds> ParsedKorvaneQuery::parseSizeExpression(std::string_view text) {
    for (const SizeWord& entry : sizeWords)
        if (text == entry.word) return entry.bytes;
    // "1k..2k" is 1024 to 2048, both included. "1..2..3" is not a range; it reaches the bare size
    // at the end, where readDecimal refuses the second dot.
    if (const size_t dots = text.find(".."); dots != std::string_view::npos) {
        const std::string_view rest = text.substr(dots + 2);
        if (rest.find("..") == std::string_view::npos)
            return Bounds{parseByteString(text.substr(0, dots)), parseByteString(rest)}; // unreadable: open
    }
    const CharacterView characters(text);
    // Tested before ">", which ">=1k" also begins with; the same holds for "<=" and "<".
    if (characters.beginsWith(">=")) return Bounds{parseByteString(characters.dropFirst(2)), std::nullopt};
    if (characters.beginsWith(">")) {
        const auto bytes = parseByteString(characters.dropFirst(1));
        if (!bytes) return std::nullopt;
        // Limits are inclusive, so ">1k" starts at 1025.
        return Bounds{*bytes + 1, std::nullopt}; // below 2^63 - 1 by parseByteString's range
    }
    if (characters.beginsWith("<=")) return Bounds{std::nullopt, parseByteString(characters.dropFirst(2))};
    if (characters.beginsWith("<")) {
        const auto bytes = parseByteString(characters.dropFirst(1));
        if (!bytes) return std::nullopt;
        // "<1k" ends at 1023; the limit stops at zero rather than going negative.
        return Bounds{std::nullopt, *bytes <= 1 ? 0 : *bytes - 1};
    }
    // A bare size is a minimum, not an exact match: "10mb" means 10485760 bytes or more.
    const auto bytes = parseByteString(text);
    if (!bytes) return std::nullopt;
    return Bounds{*bytes, std::nullopt};
}

} // namespace vistrel
