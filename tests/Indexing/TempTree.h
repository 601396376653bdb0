// A temporary folder for file-system fixtures, removed with everything in it at the end.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vistrel::fixtures {

class TempTree {
public:
    TempTree() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string of its
        // own, not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-test-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~TempTree() {
        // With an error_code, remove_all reports a failed removal here instead of throwing, which
        // would end the program from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // The destructor deletes the folder by path, so a copy going away first would take the files
    // from under the other.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // Creates the file (and its folders) with `size` bytes; returns its path.
    std::string file(const std::string& relative, size_t size = 0) const {
        const std::string full = path(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // O_TRUNC empties an existing file first, so a second call with a smaller size leaves none
        // of the old bytes.
        const int fd = ::open(full.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string bytes(size, 'x');
            [[maybe_unused]] auto written = ::write(fd, bytes.data(), bytes.size());
            ::close(fd);
        }
        return full;
    }
    std::string folder(const std::string& relative) const {
        std::filesystem::create_directories(path(relative));
        return path(relative);
    }
    std::string symlink(const std::string& target, const std::string& relative) const {
        // The target is stored as given: it need not exist, and a relative one resolves from the
        // link's own folder.
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::filesystem::create_symlink(target, path(relative));
        return path(relative);
    }

private:
    std::string root_;
};

} // namespace vistrel::fixtures
