// The listing of a selected folder: its first 300 eligible entries in byte order of their names,
// each described by its own status (a link is described itself, not followed). The listing runs
// on a worker thread and touches nothing shared; icons are attached later on the main thread,
// because the icon theme lookup is not safe off it.
#pragma once

#include <QIcon>

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel {

inline constexpr size_t maxFolderChildren = 300;

struct FolderChildItem {
    std::string fullPath; // also the entry's identity
    std::string name;
    std::string ext; // lower-cased; empty for folders and names without one
    bool isDirectory = false;
    int64_t size = 0; // 0 for a folder
    int64_t modifiedAt = 0;
    QIcon icon; // set on the main thread
};

// Nothing when the folder cannot be read. Names beginning with "." are left out unless
// `showHidden`; they and entries whose status cannot be read do not count toward the cap.
std::vector<FolderChildItem> listFolder(const std::string& folderPath, bool showHidden);

// Gives every entry its icon from the shared cache; main thread only.
void attachIcons(std::vector<FolderChildItem>& children);

} // namespace vistrel
