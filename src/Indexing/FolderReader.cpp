/*
 * Lists a folder by pulling raw directory records into a reusable buffer and passing each to a
 * callback while the folder is still open. Both public reads share that loop: one makes a statx
 * call per child, the other uses the type in the record and asks further only when it is unknown.
 * A callback must not start another read on the same reader, as that would overwrite the records
 * still being walked.
 */
#include "Indexing/FolderReader.h"

#include "Platform/DebugLog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace vistrel {

namespace {

constexpr size_t bufferSize = 64 * 1024;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void reportUnreadable(const std::string& path, int error) {
    debuglog::report(debuglog::Area::index,
                     [&] { return "could not read folder " + path + ": " + debuglog::errorText(error); });
}

} // namespace

FolderReader::FolderReader() : buffer_(new char[bufferSize]) {}

bool FolderReader::forEachDirent(
    const std::string& path, bool followLink,
    const std::function<void(int folder, std::string_view name, unsigned char type)>& visit) {
    // O_NOFOLLOW concerns only the last part of the path; links in the folders above it are still
    // followed.
    const int folder =
        ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (folder < 0) {
        reportUnreadable(path, errno);
        return false;
    }
    while (true) {
        const ssize_t count = ::getdents64(folder, buffer_.get(), bufferSize);
        if (count < 0) reportUnreadable(path, errno);
        if (count <= 0) break;
        for (ssize_t offset = 0; offset < count;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer_.get() + offset);
            // Records vary in length, so d_reclen leads to the next one, not the size of the
            // struct.
            offset += entry->d_reclen;
            if (!isDotOrDotDot(entry->d_name)) visit(folder, entry->d_name, entry->d_type);
        }
    }
    ::close(folder);
    return true;
}

bool FolderReader::read(const std::string& path, bool followLink,
                        const std::function<void(const FolderChild&)>& visit) {
    return forEachDirent(path, followLink, [&](int folder, std::string_view name, unsigned char) {
        struct statx attributes;
        constexpr unsigned mask = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
        // The name can serve as a C string because the view starts at d_name, which ends in NUL.
        if (::statx(folder, name.data(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &attributes) != 0)
            return;
        FolderChild child;
        child.name = name;
        child.isDirectory = S_ISDIR(attributes.stx_mode);
        child.size = static_cast<int64_t>(attributes.stx_size);
        child.birthTime = (attributes.stx_mask & STATX_BTIME) ? attributes.stx_btime.tv_sec : 0;
        child.modifiedTime = (attributes.stx_mask & STATX_MTIME) ? attributes.stx_mtime.tv_sec : 0;
        visit(child);
    });
}

bool FolderReader::readNames(const std::string& path, bool followLink,
                             const std::function<void(std::string_view name, bool isDirectory)>& visit) {
    return forEachDirent(path, followLink, [&](int folder, std::string_view name, unsigned char type) {
        // A link arrives as DT_LNK, so it is passed on as no folder even when it points to one.
        if (type != DT_UNKNOWN) return visit(name, type == DT_DIR);
        struct stat attributes;
        if (::fstatat(folder, name.data(), &attributes, AT_SYMLINK_NOFOLLOW) == 0)
            visit(name, S_ISDIR(attributes.st_mode));
    });
}

} // namespace vistrel
