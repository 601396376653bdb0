/*
 * Checks the language codes, names and flags, then the translated texts behind L10n. The shared
 * list of texts is expanded into a table of member function pointers, so one loop can call each of
 * them for each language and reject empty results. Chosen texts are then compared word for word
 * through the same pointer type. Titles that depend on a category, date field or date bucket take
 * an argument and are checked by direct calls.
 */
#include "Localization/AppLanguage.h"
#include "Localization/L10n.h"

#include <gtest/gtest.h>

#include <string>

using namespace vistrel;

TEST(AppLanguage, RawValuesInMenuOrder) {
    const char* expected[] = {"en", "it", "de", "fr", "es"};
    // ASSERT stops the test here, because the loop below uses this size to index expected; a sixth
    // language would read past its end.
    ASSERT_EQ(allAppLanguages.size(), 5u);
    for (size_t i = 0; i < allAppLanguages.size(); ++i) {
        EXPECT_EQ(rawValue(allAppLanguages[i]), expected[i]);
        // Converting back must give the same language, so the two directions cannot drift apart.
        EXPECT_EQ(appLanguageFromRaw(expected[i]), allAppLanguages[i]);
    }
    EXPECT_EQ(appLanguageFromRaw("fr"), AppLanguage::fr);
    // Lookup is exact: other letter case, a region suffix or a trailing space is refused, not
    // normalised.
    for (const char* raw : {"EN", "It", "", "pt", "en_US", "en "}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(appLanguageFromRaw(raw), std::nullopt);
    }
}

TEST(AppLanguage, NamesAndFlags) {
    EXPECT_EQ(displayName(AppLanguage::en), "English");
    EXPECT_EQ(displayName(AppLanguage::it), "Italiano");
    EXPECT_EQ(displayName(AppLanguage::de), "Deutsch");
    EXPECT_EQ(displayName(AppLanguage::fr), "Fran\u00e7ais");
    EXPECT_EQ(displayName(AppLanguage::es), "Espa\u00f1ol");
    // Two regional indicator symbols each: G B, I T, D E, F R, E S.
    EXPECT_EQ(flagEmoji(AppLanguage::en), "\U0001F1EC\U0001F1E7");
    EXPECT_EQ(flagEmoji(AppLanguage::it), "\U0001F1EE\U0001F1F9");
    EXPECT_EQ(flagEmoji(AppLanguage::de), "\U0001F1E9\U0001F1EA");
    EXPECT_EQ(flagEmoji(AppLanguage::fr), "\U0001F1EB\U0001F1F7");
    EXPECT_EQ(flagEmoji(AppLanguage::es), "\U0001F1EA\U0001F1F8");
}

namespace {

using TextAccessor = std::string_view (L10n::*)() const;

// Keeps the name beside the pointer, since a member function pointer cannot tell a failure message
// which text it stands for.
struct NamedAccessor {
    const char* key;
    TextAccessor accessor;
};

// The list is included with a macro that turns each entry into one row: the key becomes both a
// string and the address of the method with that name, and the remaining arguments are dropped. A
// text added to the list is thus covered by the loop below without further work here.
constexpr NamedAccessor allTexts[] = {
#define VISTREL_L10N_TEXT(key, ...) {#key, &L10n::key},
#include "Localization/L10nTexts.inc"
#undef VISTREL_L10N_TEXT
};

} // namespace

TEST(L10n, EveryTextExistsInEveryLanguage) {
    // Fails when an entry is added or lost, so this number must change together with the list.
    EXPECT_EQ(std::size(allTexts), 45u);
    for (AppLanguage lang : allAppLanguages) {
        const L10n l10n(lang);
        EXPECT_EQ(l10n.lang, lang);
        for (const auto& text : allTexts) {
            SCOPED_TRACE(std::string(rawValue(lang)) + " " + text.key);
            // The inner parentheses are required: a call binds tighter than .*, so without them
            // the expression would not compile.
            EXPECT_FALSE((l10n.*text.accessor)().empty());
        }
        // These titles need an argument and so do not fit TextAccessor; they get loops of their
        // own.
        for (FileCategory category : allFileCategories)
            EXPECT_FALSE(l10n.categoryTitle(category).empty());
        for (DateDivisionBucket bucket : allDateBuckets)
            EXPECT_FALSE(l10n.dateBucketTitle(bucket).empty());
    }
}

TEST(L10n, TextsPerLanguage) {
    struct Case {
        AppLanguage lang;
        TextAccessor accessor;
        const char* expected;
    };
    // Full wording for a sample of texts, with colExt given for all five languages because its
    // abbreviation differs between some of them. Long texts are split into adjacent literals,
    // which the compiler joins, so the space at the end of a piece belongs to the text.
    const Case cases[] = {
        {AppLanguage::en, &L10n::welcomeTitle, "Welcome to Vistrel"},
        {AppLanguage::en, &L10n::searchPlaceholder,
         "Search files instantly... (e.g. *.pdf, ext:mp4, size:>50mb, dm:today, dc:2026)"},
        {AppLanguage::en, &L10n::step2VolumesSubtitle,
         "Uncheck external USB drives if you don't want them indexed automatically. You can change this "
         "anytime from the Index menu."},
        {AppLanguage::en, &L10n::actionRevealInFinder, "Show in Finder"},
        {AppLanguage::en, &L10n::openWithOther, "Other..."},
        {AppLanguage::it, &L10n::contentToggle, "Testo Interno"},
        {AppLanguage::it, &L10n::actionCopyPath, "Copia Path"},
        {AppLanguage::it, &L10n::emptyPreviewTitle, "Seleziona un file per l'anteprima"},
        {AppLanguage::it, &L10n::singlePermissionHint,
         "Nota: Cliccando Avvia si aprir\u00e0 una sola finestra di conferma di macOS gi\u00e0 posizionata "
         "sulla tua cartella: premi 'Autorizza' una volta sola per sbloccare Scrivania, Documenti e Download "
         "senza multipli avvisi."},
        {AppLanguage::it, &L10n::colExt, "Est."},
        {AppLanguage::de, &L10n::colExt, "Erw."},
        {AppLanguage::de, &L10n::colSize, "Gr\u00f6\u00dfe"},
        {AppLanguage::de, &L10n::emptyPreviewSubtitle,
         "Pfeiltasten \u2191 / \u2193 nutzen, um Dateien mit Live-Vorschau zu durchsuchen"},
        {AppLanguage::de, &L10n::actionMoveToTrash, "In den Papierkorb"},
        {AppLanguage::fr, &L10n::colExt, "Ext."},
        {AppLanguage::fr, &L10n::statusIndexing, "Indexation en cours :"},
        {AppLanguage::fr, &L10n::statusSearchTime, "Recherche :"},
        {AppLanguage::fr, &L10n::foundInDocumentTitle, "TROUV\u00c9 DANS LE DOCUMENT :"},
        {AppLanguage::fr, &L10n::openWithDefaultSuffix, "(Par d\u00e9faut)"},
        {AppLanguage::es, &L10n::colExt, "Ext."},
        {AppLanguage::es, &L10n::welcomeSubtitle,
         "B\u00fasqueda instant\u00e1nea de archivos y vista previa en vivo"},
        {AppLanguage::es, &L10n::indexButton, "Vol\u00famenes e \u00cdndice"},
        {AppLanguage::es, &L10n::actionAddCustomFolder, "A\u00f1adir carpeta o volumen..."},
        {AppLanguage::en, &L10n::colExt, "Ext."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.lang)) + " " + c.expected);
        // The temporary L10n lives until the end of the whole comparison, so a view taken from it
        // is still usable here.
        EXPECT_EQ((L10n(c.lang).*c.accessor)(), c.expected);
    }
    // Only the Spanish subtitle leaves the platform out.
    for (AppLanguage lang : allAppLanguages) {
        const bool mentionsPlatform = L10n(lang).welcomeSubtitle().find("macOS") != std::string_view::npos;
        // Comparing two booleans checks both sides: it fails if the Spanish text gains the word
        // and also if another language loses it.
        EXPECT_EQ(mentionsPlatform, lang != AppLanguage::es);
    }
}

TEST(L10n, TitlesOfCategoriesFieldsAndBuckets) {
    for (AppLanguage lang : allAppLanguages) {
        const L10n l10n(lang);
        // This title is the same word in all five languages, so it can be checked inside the loop.
        EXPECT_EQ(l10n.categoryTitle(FileCategory::audio), "Audio");
        // A date field must carry the same title as its column, so changing one wording without
        // the other fails here.
        EXPECT_EQ(l10n.dateFieldTitle(DateFieldMode::modified), l10n.colModified());
        EXPECT_EQ(l10n.dateFieldTitle(DateFieldMode::created), l10n.colCreated());
    }
    // One category per language, a different one each time, so a mixed-up language or category is
    // likely to show.
    EXPECT_EQ(L10n(AppLanguage::en).categoryTitle(FileCategory::all), "All");
    EXPECT_EQ(L10n(AppLanguage::it).categoryTitle(FileCategory::videos), "Video");
    EXPECT_EQ(L10n(AppLanguage::de).categoryTitle(FileCategory::archives), "Archive");
    EXPECT_EQ(L10n(AppLanguage::fr).categoryTitle(FileCategory::other), "Autre");
    EXPECT_EQ(L10n(AppLanguage::es).categoryTitle(FileCategory::code), "C\u00f3digo");

    EXPECT_EQ(L10n(AppLanguage::fr).dateFieldTitle(DateFieldMode::created), "Date Cr\u00e9ation");
    EXPECT_EQ(L10n(AppLanguage::de).dateFieldTitle(DateFieldMode::modified), "\u00c4nderungsdatum");

    EXPECT_EQ(L10n(AppLanguage::en).dateBucketTitle(DateDivisionBucket::all), "All Dates");
    EXPECT_EQ(L10n(AppLanguage::it).dateBucketTitle(DateDivisionBucket::thisYear), "Quest'anno");
    // The model tests expect this same wording as the bucket's raw value, separately from the
    // translation checked here.
    EXPECT_EQ(L10n(AppLanguage::it).dateBucketTitle(DateDivisionBucket::older), "Pi\u00f9 vecchi");
    EXPECT_EQ(L10n(AppLanguage::de).dateBucketTitle(DateDivisionBucket::last30Days), "Letzte 30 Tage");
    EXPECT_EQ(L10n(AppLanguage::fr).dateBucketTitle(DateDivisionBucket::today), "Aujourd'hui");
    EXPECT_EQ(L10n(AppLanguage::es).dateBucketTitle(DateDivisionBucket::last7Days),
              "\u00daltimos 7 d\u00edas");
}
