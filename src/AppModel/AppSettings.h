// The few user choices that outlive a launch. The file is an INI file that people can edit by
// hand, so every read checks the stored type and reports "absent" for anything unusable.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

namespace vistrel {

inline constexpr auto languageKey = "Vistrel.language.v1";
inline constexpr auto indexedRootsKey = "Vistrel.indexedRoots.v1";
inline constexpr auto customFoldersKey = "Vistrel.customFolders.v1";
inline constexpr auto hasCompletedOnboardingKey = "Vistrel.hasCompletedOnboarding.v1";
inline constexpr auto securityBookmarksKey = "Vistrel.securityBookmarks.v1";

class AppSettings {
  public:
    // "Vistrel/Vistrel.conf" under the XDG config folder, read when the object is made.
    AppSettings();

    std::optional<QString> string(const char* key) const;
    // A list of absolute folder paths. INI keeps a one-element list as a plain text, so a text is a
    // list of one, and an empty text (a hand-edited "key=") an empty list. Empty and relative items
    // name no folder and are left out.
    std::optional<QStringList> pathList(const char* key) const;
    // Bytes stored as data; none when absent or stored as something else.
    std::optional<QByteArray> data(const char* key) const;
    // False when absent or not a truth value.
    bool flag(const char* key) const;
    // A dictionary whose every value is data; none when any value is something else.
    std::optional<QMap<QString, QByteArray>> dataDictionary(const char* key) const;

    // Each write goes to disk at once through a temporary file and a rename.
    void write(const char* key, const QVariant& value);

  private:
    mutable QSettings settings_;
};

} // namespace vistrel
