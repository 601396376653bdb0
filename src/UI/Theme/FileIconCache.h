// File icons by extension, cached for the life of the process (or until memory is released).
// Used from the main thread and from background folder listings; one lock guards the cache alone,
// and icon lookups run outside it.
#pragma once

#include "Models/FileModels.h"

#include <QIcon>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vistrel {

// The desktop theme's icon for the file type of an extension; a null icon when the system knows
// no type for the extension.
QIcon themeIconForExtension(std::string_view ext);

class FileIconCache {
  public:
    using IconLookup = std::function<QIcon(std::string_view ext)>;

    static FileIconCache& shared();

    explicit FileIconCache(IconLookup lookup = themeIconForExtension);

    // The folder icon for a folder, else the icon of the item's extension.
    QIcon icon(const SearchResultItem& item);
    // The folder icon for a folder, the generic icon for an empty extension, else the cached icon of
    // the extension (the generic icon when it has no type of its own).
    QIcon icon(std::string_view ext, bool isDirectory);
    void clearCache();

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    IconLookup lookup_;
    const QIcon folderIcon_;
    const QIcon genericIcon_;
    std::mutex lock_; // guards extCache_
    std::unordered_map<std::string, QIcon, Hash, std::equal_to<>> extCache_;
};

} // namespace vistrel
