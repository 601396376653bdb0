// The desktop services on Linux: GIO for applications, the freedesktop file-manager interface on
// the session bus for showing files, the Qt clipboard, the freedesktop trash and the shared file-icon cache.
#pragma once

#include "AppModel/DesktopServices.h"

#include <QMimeData>

#include <memory>

namespace vistrel {

class LinuxDesktopServices : public DesktopServices {
  public:
    void openWithDefaultApplication(const std::string& path) override;
    void openWithApplication(const std::string& applicationPath,
                             const std::vector<std::string>& paths) override;
    std::optional<platform::DesktopApplication> defaultApplication(const std::string& path) override;
    std::vector<platform::DesktopApplication> applications(const std::string& path) override;
    // Without a file manager on the bus, the folders holding the files are opened instead.
    void revealInFileManager(const std::vector<std::string>& paths) override;
    void copyText(const std::string& text) override;
    void copyFiles(const std::vector<std::string>& paths) override;
    bool moveToTrash(const std::vector<std::string>& paths) override;
    void releaseFileIcons() override;
};

// Files as file managers paste them: a URI list, and GNOME's form that asks for a copy.
std::unique_ptr<QMimeData> fileClipboardData(const std::vector<std::string>& paths);

} // namespace vistrel
