// Bulk reads of one folder: getdents64 for the names, statx for the attributes of each child.
// Children are never followed: a symbolic link is reported as what it is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vistrel {

struct FolderChild {
    std::string_view name; // valid only during the visit
    bool isDirectory = false;
    int64_t size = 0;      // bytes of data (of the link itself for a symbolic link)
    int64_t birthTime = 0; // seconds since 1970; 0 when the file system reports none
    int64_t modifiedTime = 0;
};

// Owns the read buffer, so one reader per thread reads folder after folder without allocating.
class FolderReader {
public:
    FolderReader();

    // Visits every child but "." and ".." with its attributes; a child that vanished or cannot be
    // examined is left out. followLink: whether `path` itself may be a symbolic link to a folder.
    // Returns false when the folder cannot be opened; a read error part-way keeps what was read.
    bool read(const std::string& path, bool followLink, const std::function<void(const FolderChild&)>& visit);
    // The names of the children and whether each is a folder (links are not followed), without
    // their other attributes.
    bool readNames(const std::string& path, bool followLink,
                   const std::function<void(std::string_view name, bool isDirectory)>& visit);

private:
    bool
    forEachDirent(const std::string& path, bool followLink,
                  const std::function<void(int folder, std::string_view name, unsigned char type)>& visit);

    std::unique_ptr<char[]> buffer_;
};

} // namespace vistrel
