/*
 * Lists a folder in two passes: all names are read and sorted first, then entries are described in
 * that order until the cap is reached. The order of readdir is unspecified, so stopping early
 * while reading would give an arbitrary selection. One folder descriptor, opened for the names,
 * also serves the status calls; icons are added in a separate step.
 */
#include "UI/Preview/FolderListing.h"

#include "Models/FileModels.h"
#include "UI/Theme/FileIconCache.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

// Every name but "." and ".."; nothing when the folder cannot be opened.
std::optional<std::vector<std::string>> entryNames(const std::string& folderPath, int& folderFd) {
    // On success the caller owns this descriptor and must close it; on failure nothing is left
    // open.
    folderFd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return std::nullopt;
    // closedir also closes the descriptor the stream was made from, so the stream gets a duplicate
    // and folderFd stays usable for fstatat.
    const int readFd = ::dup(folderFd);
    DIR* folder = readFd < 0 ? nullptr : ::fdopendir(readFd);
    if (!folder) {
        if (readFd >= 0) ::close(readFd);
        ::close(folderFd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(folder);
    return names;
}

} // namespace

std::vector<FolderChildItem> listFolder(const std::string& folderPath, bool showHidden) {
    int folderFd = -1;
    std::optional<std::vector<std::string>> names = entryNames(folderPath, folderFd);
    if (!names) return {};
    // Plain byte order: every upper-case ASCII letter before every lower-case one.
    std::ranges::sort(*names);

    std::vector<FolderChildItem> children;
    children.reserve(std::min(names->size(), maxFolderChildren));
    for (const std::string& name : *names) {
        if (!showHidden && name.starts_with('.')) continue;
        struct stat status {};
        // Looked up relative to the open folder, so a folder renamed meanwhile still works. An
        // entry deleted since its name was read fails here and is skipped.
        if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        FolderChildItem child;
        child.isDirectory = S_ISDIR(status.st_mode);
        child.fullPath = joinPath(folderPath, name);
        child.name = name;
        child.ext = extractExtension(name, child.isDirectory);
        child.size = child.isDirectory ? 0 : int64_t(status.st_size);
        child.modifiedAt = int64_t(status.st_mtim.tv_sec);
        children.push_back(std::move(child));
        // Leaves the loop rather than the function, so the descriptor is still closed.
        if (children.size() == maxFolderChildren) break;
    }
    ::close(folderFd);
    return children;
}

void attachIcons(std::vector<FolderChildItem>& children) {
    FileIconCache& icons = FileIconCache::shared();
    for (FolderChildItem& child : children)
        child.icon = icons.icon(child.ext, child.isDirectory);
}

} // namespace vistrel
