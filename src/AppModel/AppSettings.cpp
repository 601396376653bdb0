/*
 * Reads and writes typed values of an INI file through one QSettings object. The readers look at
 * the stored type before converting, because QVariant would silently turn an unsuitable value into
 * an empty or default one.
 */
#include "AppModel/AppSettings.h"

#include "Platform/UserDirectories.h"

namespace vistrel {

namespace {

QString settingsFile() {
    return QString::fromStdString(platform::configHomeDirectory()) + QStringLiteral("/Vistrel/Vistrel.conf");
}

} // namespace

AppSettings::AppSettings() : settings_(settingsFile(), QSettings::IniFormat) {
    // If the temporary file and rename are not possible, sync fails instead of overwriting the
    // file in place.
    settings_.setAtomicSyncRequired(true);
}

std::optional<QString> AppSettings::string(const char* key) const {
    const QVariant value = settings_.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<QStringList> AppSettings::pathList(const char* key) const {
    const QVariant value = settings_.value(QLatin1String(key));
    QStringList items;
    if (value.typeId() == QMetaType::QStringList)
        items = value.toStringList();
    else if (value.typeId() == QMetaType::QString)
        items = QStringList{value.toString()};
    else
        return std::nullopt;
    // The items "/data", "docs" and "" leave "/data" alone. When nothing is left the result is an
    // empty list, which callers can tell from an absent one.
    items.removeIf([](const QString& path) { return !path.startsWith(QLatin1Char('/')); });
    return items;
}

std::optional<QByteArray> AppSettings::data(const char* key) const {
    const QVariant value = settings_.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
    return value.toByteArray();
}

bool AppSettings::flag(const char* key) const {
    const QVariant value = settings_.value(QLatin1String(key));
    // A bool set during this run keeps its type, while one loaded from the file arrives as text,
    // so both forms are accepted.
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() != QMetaType::QString) return false;
    // " YES " counts as true; "on" and "0" count as false.
    const QString text = value.toString().trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

std::optional<QMap<QString, QByteArray>> AppSettings::dataDictionary(const char* key) const {
    const QVariant value = settings_.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QMap<QString, QByteArray> dictionary;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // One bad value rejects the whole map, so a caller never works with part of it. An empty
        // map gives an empty dictionary.
        if (it.value().typeId() != QMetaType::QByteArray) return std::nullopt;
        dictionary.insert(it.key(), it.value().toByteArray());
    }
    return dictionary;
}

void AppSettings::write(const char* key, const QVariant& value) {
    settings_.setValue(QLatin1String(key), value);
    // Otherwise QSettings would write later from the event loop, and a crash before then would
    // lose the value.
    settings_.sync();
}

} // namespace vistrel
