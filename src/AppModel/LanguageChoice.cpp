/*
 * Settles the interface language from a stored setting, falling back to the user's preferred
 * languages when that is absent or not recognised.
 */
#include "AppModel/LanguageChoice.h"

#include <QLocale>

namespace vistrel {

AppLanguage chooseLanguage(const std::optional<QString>& stored, const QStringList& preferredLanguages) {
    if (stored) {
        if (auto language = appLanguageFromRaw(stored->toStdString())) return *language;
    }
    // Lower case first, because the prefix tests are case-sensitive: "DE-at" becomes "de-at" and
    // gives German.
    const QString first =
        preferredLanguages.isEmpty() ? QStringLiteral("it") : preferredLanguages.first().toLower();
    if (first.startsWith(QLatin1String("it"))) return AppLanguage::it;
    if (first.startsWith(QLatin1String("de"))) return AppLanguage::de;
    if (first.startsWith(QLatin1String("fr"))) return AppLanguage::fr;
    if (first.startsWith(QLatin1String("es"))) return AppLanguage::es;
    return AppLanguage::en;
}

QStringList systemPreferredLanguages() {
    return QLocale::system().uiLanguages();
}

} // namespace vistrel
