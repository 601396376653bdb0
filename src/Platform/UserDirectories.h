// The one place that knows where the user's folders are. Every location honours HOME and the
// XDG variables, so tests can redirect all of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel::platform {

// $HOME, else the password database's home folder, standardized (see standardizedPath).
std::string homeDirectory();
// The path without "." parts, with ".." parts resolved against the text before them, without
// repeated or trailing slashes ("/" stays "/"). Symbolic links are not resolved.
std::string standardizedPath(std::string_view path);
// $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string dataHomeDirectory();
// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::string configHomeDirectory();
// $XDG_CACHE_HOME when absolute, else ~/.cache.
std::string cacheHomeDirectory();
// The folders whose entries are mounted volumes: /media/$USER, then /run/media/$USER.
std::vector<std::string> volumesDirectories();
// The index cache file, "index_v4.cache" in "KorvaneMac" under the data folder; the folder is
// created on the way. None when no usable data folder exists.
std::optional<std::string> indexCacheFile();

} // namespace vistrel::platform
