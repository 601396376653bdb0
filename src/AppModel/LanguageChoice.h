// The interface language of a first start, or of a settings file without a usable one.
#pragma once

#include "Localization/AppLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vistrel {

// The stored raw value when it is exactly one of the five, else the first preferred language
// by its prefix ("it", "de", "fr", "es", anything else English); no preferred language: Italian.
AppLanguage chooseLanguage(const std::optional<QString>& stored, const QStringList& preferredLanguages);

// The user's interface languages in order, as Qt reads them from the environment.
QStringList systemPreferredLanguages();

} // namespace vistrel
