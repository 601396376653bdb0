/*
 * Builds the list of folders offered as index roots and describes the free space of each.
 * discoverAll adds candidates in three passes, home, volumes folders, then custom paths, and the
 * order matters because the last pass drops paths already in the list. Each candidate gets its
 * capacity text from a statvfs call made while the list is built.
 */
#include "AppModel/VolumeDiscovery.h"

#include "Localization/Formatters.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace vistrel {

namespace {

// The name a file location gives the path: its last component, trailing slashes ignored.
std::string lastPathComponent(std::string_view path) {
    // The length test keeps one slash, so "/media/usb//" gives "usb" while "//" shrinks to "/" and
    // is caught below.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/") return "/";
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The entry names of a folder sorted by plain comparison; none when it cannot be listed.
std::vector<std::string> sortedEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error))
        names.push_back(entries->path().filename().string());
    // A failure halfway also ends the loop, and the names read so far are dropped rather than
    // returned as a partial list.
    if (error) return {};
    std::sort(names.begin(), names.end());
    return names;
}

bool isLinkToRoot(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return false;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    return !error && target == "/";
}

bool isInsideAny(const std::string& path, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        // The slash test keeps "/media2/x" out of "/media", and the length test comes first so the
        // index stays in range; a folder is not inside itself.
        return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
    });
}

DiscoveredVolume candidate(std::string path, std::string name, bool isHome, bool isExternalVolume) {
    auto capacity = DiscoveredVolume::volumeCapacityString(path);
    return {path, std::move(name), path, isHome, isExternalVolume, std::move(capacity)};
}

int64_t clampedProduct(uint64_t count, uint64_t size) {
    constexpr auto largest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Dividing avoids the overflow that multiplying first could cause: with size 4096, a count of
    // 2^51 or more gives the largest value.
    if (size != 0 && count > largest / size) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(count * size);
}

} // namespace

std::vector<DiscoveredVolume> DiscoveredVolume::discoverAll(const std::vector<std::string>& customPaths,
                                                            const std::vector<std::string>& volumesFolders) {
    std::vector<DiscoveredVolume> volumes;
    const std::string home = platform::homeDirectory();
    volumes.push_back(candidate(home, lastPathComponent(home), true, false));

    for (const std::string& folder : volumesFolders) {
        for (const std::string& name : sortedEntryNames(folder)) {
            if (name.starts_with('.')) continue;
            std::string path = folder + "/" + name;
            if (isLinkToRoot(path)) continue;
            volumes.push_back(candidate(std::move(path), name, false, true));
        }
    }

    for (const std::string& path : customPaths) {
        // Compared as exact text against everything listed so far, so a custom path given twice is
        // also added once.
        const bool listed = std::any_of(volumes.begin(), volumes.end(),
                                        [&](const DiscoveredVolume& volume) { return volume.path == path; });
        if (listed) continue;
        volumes.push_back(candidate(path, lastPathComponent(path), false, isInsideAny(path, volumesFolders)));
    }
    return volumes;
}

std::optional<std::string> DiscoveredVolume::volumeCapacityString(const std::string& path) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
    const int64_t total = clampedProduct(info.f_blocks, info.f_frsize);
    // f_bavail leaves out blocks reserved for privileged users, so free plus used can be less than
    // the total.
    const int64_t available = clampedProduct(info.f_bavail, info.f_frsize);
    return Formatters::formatBytes(available, false) + " free / " + Formatters::formatBytes(total, false);
}

} // namespace vistrel
