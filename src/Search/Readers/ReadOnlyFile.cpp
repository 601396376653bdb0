/*
 * Owns one descriptor of a regular file and closes it on destruction unless it was moved away or
 * released; -1 marks an object that owns nothing.
 */
#include "Search/Readers/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vistrel {

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::string& path) {
    // O_NONBLOCK lets the open of a FIFO return at once, before its type is known.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    // Ownership is taken before the checks, so that each early return below closes the descriptor.
    ReadOnlyFile file(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (fcntl(fd, F_SETFL, 0) != 0) return std::nullopt; // back to blocking reads
    return file;
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> ReadOnlyFile::readPrefix(size_t limit) const {
    struct stat info {};
    if (fstat(fd_, &info) != 0) return std::nullopt;
    std::string bytes;
    // The size at this moment fixes the buffer, so bytes appended later are not read.
    bytes.resize(std::min(limit, static_cast<size_t>(std::max<off_t>(info.st_size, 0))));
    size_t filled = 0;
    while (filled < bytes.size()) {
        // pread leaves the file position alone, so repeated calls all start at byte 0.
        const ssize_t n =
            pread(fd_, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break; // the file shrank while being read
        filled += static_cast<size_t>(n);
    }
    // Drops the zero bytes left over when the file ended early.
    bytes.resize(filled);
    return bytes;
}

std::string ReadOnlyFile::procPath() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}

int ReadOnlyFile::release() {
    return std::exchange(fd_, -1);
}

} // namespace vistrel
