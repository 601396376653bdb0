/*
 * Keeps the code, name and flag of each interface language in one constant table and finds a
 * language again from its code.
 */
#include "Localization/AppLanguage.h"

namespace vistrel {

namespace {

struct LanguageInfo {
    // The views point at string literals, so what the functions below return stays valid for the
    // whole run.
    std::string_view raw;
    std::string_view displayName;
    std::string_view flag;
};

// Indexed by the enumeration's value.
constexpr std::array<LanguageInfo, 5> languageInfo = {{
    {"en", "English", "\U0001F1EC\U0001F1E7"},
    {"it", "Italiano", "\U0001F1EE\U0001F1F9"},
    {"de", "Deutsch", "\U0001F1E9\U0001F1EA"},
    {"fr", "Français", "\U0001F1EB\U0001F1F7"},
    {"es", "Español", "\U0001F1EA\U0001F1F8"},
}};

const LanguageInfo& info(AppLanguage language) {
    // The value is the row number: de is 2 and reads the third row, so enumeration and table must
    // keep the same order.
    return languageInfo[static_cast<size_t>(language)];
}

} // namespace

std::string_view rawValue(AppLanguage language) {
    return info(language).raw;
}

std::optional<AppLanguage> appLanguageFromRaw(std::string_view raw) {
    for (AppLanguage language : allAppLanguages)
        if (rawValue(language) == raw) return language;
    return std::nullopt;
}

std::string_view displayName(AppLanguage language) {
    return info(language).displayName;
}

std::string_view flagEmoji(AppLanguage language) {
    return info(language).flag;
}

} // namespace vistrel
