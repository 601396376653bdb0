#include "Localization/L10n.h"

#include <array>
#include <cstddef>

namespace vistrel {

namespace {

// One text in the order of AppLanguage: English, Italian, German, French, Spanish.
using Translations = std::array<std::string_view, 5>;
static_assert(static_cast<size_t>(AppLanguage::en) == 0 && static_cast<size_t>(AppLanguage::it) == 1 &&
              static_cast<size_t>(AppLanguage::de) == 2 && static_cast<size_t>(AppLanguage::fr) == 3 &&
              static_cast<size_t>(AppLanguage::es) == 4);

enum class TextKey : size_t {
#define VISTREL_L10N_TEXT(key, ...) key,
#include "Localization/L10nTexts.inc"
#undef VISTREL_L10N_TEXT
};

constexpr Translations texts[] = {
#define VISTREL_L10N_TEXT(key, en, it, de, fr, es) {en, it, de, fr, es},
#include "Localization/L10nTexts.inc"
#undef VISTREL_L10N_TEXT
};

// clang-format off
// Indexed by the FileCategory value, then by the language.
constexpr std::array<Translations, 9> categoryTitles = {{
    {"All", "Tutto", "Alle", "Tout", "Todo"}, // all
    {"Folders", "Cartelle", "Ordner", "Dossiers", "Carpetas"}, // folders
    {"Documents", "Documenti", "Dokumente", "Documents", "Documentos"}, // documents
    {"Images", "Immagini", "Bilder", "Images", "Imágenes"}, // images
    {"Videos", "Video", "Videos", "Vidéos", "Vídeos"}, // videos
    {"Audio", "Audio", "Audio", "Audio", "Audio"}, // audio
    {"Code", "Codice", "Code", "Code", "Código"}, // code
    {"Archives", "Archivi", "Archive", "Archives", "Archivos"}, // archives
    {"Other", "Altro", "Andere", "Autre", "Otro"}, // other
}};
// Indexed by the DateDivisionBucket value, then by the language.
constexpr std::array<Translations, 7> dateBucketTitles = {{
    {"All Dates", "Tutte le date", "Alle Daten", "Toutes dates", "Todas las fechas"}, // all
    {"Today", "Oggi", "Heute", "Aujourd'hui", "Hoy"}, // today
    {"Yesterday", "Ieri", "Gestern", "Hier", "Ayer"}, // yesterday
    {"Last 7 Days", "Ultimi 7 giorni", "Letzte 7 Tage", "7 derniers jours", "Últimos 7 días"}, // last7Days
    {"Last 30 Days", "Ultimi 30 giorni", "Letzte 30 Tage", "30 derniers jours", "Últimos 30 días"}, // last30Days
    {"This Year", "Quest'anno", "Dieses Jahr", "Cette année", "Este año"}, // thisYear
    {"Older", "Più vecchi", "Älter", "Plus anciens", "Más antiguos"}, // older
}};
// clang-format on
static_assert(categoryTitles.size() == allFileCategories.size());
static_assert(dateBucketTitles.size() == allDateBuckets.size());

std::string_view pick(const Translations& translations, AppLanguage lang) {
    return translations[static_cast<size_t>(lang)];
}

} // namespace

#define VISTREL_L10N_TEXT(key, ...)                                                                          \
    std::string_view L10n::key() const {                                                                     \
        return pick(texts[static_cast<size_t>(TextKey::key)], lang);                                         \
    }
#include "Localization/L10nTexts.inc"
#undef VISTREL_L10N_TEXT

std::string_view L10n::categoryTitle(FileCategory category) const {
    return pick(categoryTitles[static_cast<size_t>(category)], lang);
}

// The date fields carry the same titles as their table columns.
std::string_view L10n::dateFieldTitle(DateFieldMode mode) const {
    return mode == DateFieldMode::created ? colCreated() : colModified();
}

std::string_view L10n::dateBucketTitle(DateDivisionBucket bucket) const {
    return pick(dateBucketTitles[static_cast<size_t>(bucket)], lang);
}

} // namespace vistrel
