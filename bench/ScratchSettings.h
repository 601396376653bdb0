// A bench run's settings and cache live in a scratch folder, never in the user's own: onboarding
// is done and `root` is the one indexed root. Made before the application object.
#pragma once

#include "AppModel/AppSettings.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace vistrel::bench {

class ScratchSettings {
  public:
    explicit ScratchSettings(const std::string& root) {
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8());
        QSettings settings(dir_.path() + "/config/Vistrel/Vistrel.conf", QSettings::IniFormat);
        settings.setValue(hasCompletedOnboardingKey, true);
        settings.setValue(indexedRootsKey, QStringList{QString::fromStdString(root)});
    }

  private:
    QTemporaryDir dir_;
};

} // namespace vistrel::bench
