#include "Localization/ByteCountFormatter.h"

#include <cstdlib>
#include <string_view>

namespace vistrel {

namespace {

struct Unit {
    const char* name;
    uint64_t size;
    int decimals;
};

constexpr std::array<Unit, 4> units = {{
    {"KB", 1'000ULL, 0},
    {"MB", 1'000'000ULL, 1},
    {"GB", 1'000'000'000ULL, 2},
    {"TB", 1'000'000'000'000ULL, 2},
}};

constexpr uint64_t powerOfTen(int exponent) {
    uint64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

} // namespace

ByteCountFormatter::ByteCountFormatter(const icu::Locale& locale) {
    for (int decimals = 0; decimals < static_cast<int>(numbers_.size()); ++decimals)
        numbers_[decimals] = icu::number::NumberFormatter::withLocale(locale)
                                 .roundingMode(UNUM_ROUND_HALFUP)
                                 .precision(icu::number::Precision::maxFraction(decimals));
}

std::string ByteCountFormatter::string(int64_t byteCount) const {
    const bool negative = byteCount < 0;
    // Unsigned, so that the most negative count has a magnitude too.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(byteCount) : static_cast<uint64_t>(byteCount);

    UErrorCode status = U_ZERO_ERROR;
    std::string text;
    if (magnitude < units.front().size) {
        numbers_[0].formatInt(byteCount, status).toString(status).toUTF8String(text);
        return text + (magnitude == 1 ? " byte" : " bytes");
    }

    size_t index = 0;
    uint64_t scaled = 0; // the rounded value in units of 10^-decimals of the unit
    for (;; ++index) {
        const Unit& unit = units[index];
        // The step is a whole number of bytes: every unit is at least 1000 and decimals are at most 2.
        const uint64_t step = unit.size / powerOfTen(unit.decimals);
        scaled = (magnitude + step / 2) / step; // half up; cannot overflow below 2^63 + 5e9
        if (scaled < 1000 * powerOfTen(unit.decimals) || index + 1 == units.size()) break;
    }
    const Unit& unit = units[index];
    const double value = static_cast<double>(scaled) / static_cast<double>(powerOfTen(unit.decimals));
    numbers_[unit.decimals]
        .formatDouble(negative ? -value : value, status)
        .toString(status)
        .toUTF8String(text);
    return text + " " + unit.name;
}

icu::Locale systemNumericLocale() {
    std::string_view name;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    // "de_DE.UTF-8@euro" names the locale "de_DE".
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return icu::Locale("en_US_POSIX");
    return icu::Locale(std::string(name).c_str());
}

} // namespace vistrel
