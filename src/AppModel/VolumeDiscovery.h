// The candidate roots that the first-run wizard and the volumes popover offer: the home folder, the
// mounted volumes, and the folders that the user added. Which of them are indexed is not part of it.
#pragma once

#include "Platform/UserDirectories.h"

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

struct DiscoveredVolume {
    std::string id; // the same text as path
    std::string name;
    std::string path;
    bool isHome = false;
    bool isExternalVolume = false;
    std::optional<std::string> capacityDescription;

    bool operator==(const DiscoveredVolume&) const = default;

    // The home folder, then the visible entries of each volumes folder in the given order (each
    // folder's names sorted by plain comparison; a link to "/" is the system volume and is left
    // out), then each custom path not listed yet. Never fails: an unreadable volumes folder adds no
    // volume and an unreadable capacity is left empty.
    static std::vector<DiscoveredVolume>
    discoverAll(const std::vector<std::string>& customPaths,
                const std::vector<std::string>& volumesFolders = platform::volumesDirectories());

    // "<free> free / <total>" of the file system holding the path; none when it cannot be read.
    static std::optional<std::string> volumeCapacityString(const std::string& path);
};

} // namespace vistrel
