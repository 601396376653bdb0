// The five interface languages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vistrel {

enum class AppLanguage : uint8_t { en, it, de, fr, es };

// The order in which language menus list the languages.
inline constexpr std::array<AppLanguage, 5> allAppLanguages = {
    AppLanguage::en, AppLanguage::it, AppLanguage::de, AppLanguage::fr, AppLanguage::es};

// "en", "it", "de", "fr" or "es": the stored form of a language and its id.
std::string_view rawValue(AppLanguage language);
// Exactly one of the five raw values, case-sensitive; anything else is no language.
std::optional<AppLanguage> appLanguageFromRaw(std::string_view raw);
std::string_view displayName(AppLanguage language);
std::string_view flagEmoji(AppLanguage language);

} // namespace vistrel
