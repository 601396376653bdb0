// The desktop's applications through GIO: which ones open a file, and launching them with files.
// Files are handed to the launched program as locations (one argument each), never through a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vistrel::platform {

// An installed application: its desktop file, display name and theme icon name (or icon file).
struct DesktopApplication {
    std::string path;
    std::string displayName;
    std::string iconName;

    bool operator==(const DesktopApplication&) const = default;
};

// The application the desktop opens the file's type with; none when there is no default.
std::optional<DesktopApplication> defaultApplicationFor(const std::string& path);
// Every application registered for the file's type, the default one included.
std::vector<DesktopApplication> applicationsFor(const std::string& path);

bool openWithDefaultApplication(const std::string& path);
// One launch of the desktop file's application with all the files.
bool openWithApplication(const std::string& desktopFile, const std::vector<std::string>& paths);

} // namespace vistrel::platform
