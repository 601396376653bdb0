/*
 * Works out the user's folders from environment variables, with the password database or a folder
 * below home as the fallback. Nothing is cached, so each call sees the current environment. The
 * XDG folders build on homeDirectory, and indexCacheFile builds on the data folder and is the one
 * function here that creates anything on disk.
 */
#include "Platform/UserDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vistrel::platform {

namespace {

std::string environment(const char* name) {
    // Unset and empty variables both come back empty, so callers need one test before falling
    // back.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The password-database record of this user, read with the thread-safe call.
template <typename Field> std::string passwordField(Field field) {
    char buffer[4096];
    passwd record{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &record, buffer, sizeof buffer, &found) != 0 || !found || !(found->*field))
        return {};
    // The field points into the local buffer, so it must be copied into a string before returning.
    return found->*field;
}

std::string userName() {
    if (auto user = environment("USER"); !user.empty()) return user;
    return passwordField(&passwd::pw_name);
}

std::string xdgDirectory(const char* variable, const char* fallbackBelowHome) {
    auto value = environment(variable);
    // A relative value is ignored: "data" in XDG_DATA_HOME gives the folder below home.
    if (!value.empty() && value.front() == '/') return value;
    return homeDirectory() + fallbackBelowHome;
}

} // namespace

std::string standardizedPath(std::string_view path) {
    if (path.empty()) return {};
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    // Normalizing keeps a final slash: "/home/a/../b/" becomes "/home/b/", then "/home/b". The
    // size test preserves "/".
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string homeDirectory() {
    // Standardized once here, so that every comparison with the home folder (its "Library" among
    // them) sees the form the scan builds its paths from.
    if (auto home = environment("HOME"); !home.empty()) return standardizedPath(home);
    if (auto home = passwordField(&passwd::pw_dir); !home.empty()) return standardizedPath(home);
    return "/";
}

std::string dataHomeDirectory() {
    return xdgDirectory("XDG_DATA_HOME", "/.local/share");
}

std::string configHomeDirectory() {
    return xdgDirectory("XDG_CONFIG_HOME", "/.config");
}

std::string cacheHomeDirectory() {
    return xdgDirectory("XDG_CACHE_HOME", "/.cache");
}

std::vector<std::string> volumesDirectories() {
    const std::string user = userName();
    // An empty name would yield "/media/" itself, whose entries are not this user's volumes.
    if (user.empty()) return {};
    return {"/media/" + user, "/run/media/" + user};
}

std::optional<std::string> indexCacheFile() {
    const std::filesystem::path folder = std::filesystem::path(dataHomeDirectory()) / "KorvaneMac";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // This check decides, not the creation error: an existing folder passes, a regular file in its
    // place does not.
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    return (folder / "index_v4.cache").string();
}

} // namespace vistrel::platform
