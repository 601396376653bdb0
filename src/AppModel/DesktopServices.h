// What the model asks of the desktop: opening files, the applications that can open a file,
// showing files in the file manager, the clipboard, the trash and the cached file icons. The app
// passes the Linux implementation (LinuxDesktopServices); tests pass a recording fake. Paths are
// handed over as they are, one argument each: nothing here goes through a shell.
#pragma once

#include "Platform/DesktopApplications.h"

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

class DesktopServices {
  public:
    virtual ~DesktopServices() = default;

    virtual void openWithDefaultApplication(const std::string& path) = 0;
    // Launches the application of the desktop file once, with all the files.
    virtual void openWithApplication(const std::string& applicationPath,
                                     const std::vector<std::string>& paths) = 0;
    virtual std::optional<platform::DesktopApplication> defaultApplication(const std::string& path) = 0;
    // Every application that declares it can open the file's type, the default one included.
    virtual std::vector<platform::DesktopApplication> applications(const std::string& path) = 0;

    // One request that shows all the files selected in the file manager.
    virtual void revealInFileManager(const std::vector<std::string>& paths) = 0;

    // Replace the clipboard: plain text, or files that a file manager pastes as copies.
    virtual void copyText(const std::string& text) = 0;
    virtual void copyFiles(const std::vector<std::string>& paths) = 0;

    // True only when every file went to the trash.
    virtual bool moveToTrash(const std::vector<std::string>& paths) = 0;

    // Drops the cached file icons; they are made again when next drawn.
    virtual void releaseFileIcons() = 0;
};

} // namespace vistrel
