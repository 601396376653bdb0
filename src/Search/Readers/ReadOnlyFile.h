// A regular file opened read-only. Opening never blocks on a FIFO or device, and reads never fault if
// the file shrinks meanwhile (no mapping), so a file that vanishes or changes only ends a read early.
#pragma once

#include <optional>
#include <string>

namespace vistrel {

class ReadOnlyFile {
  public:
    // Nothing when the path cannot be opened or is not a regular file.
    static std::optional<ReadOnlyFile> open(const std::string& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // Up to `limit` bytes from the start; nothing on a read error.
    std::optional<std::string> readPrefix(size_t limit) const;
    // A path that names this very file while it stays open (for libraries that open by path).
    std::string procPath() const;
    // Hands the descriptor over to a new owner.
    int release();

  private:
    explicit ReadOnlyFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace vistrel
